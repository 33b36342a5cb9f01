// GameEndHelper: a trigger volume that ends the level when the player's car enters it: as a loss
// when isFailed, else as a win. The game manager ignores every end after the first.
#pragma once

#include "platform/object/component.h"

class GameEndHelper : public platform::Component {
public:
    bool isFailed = false;

    void OnTriggerEnter(platform::Collider& other) override;
};
