// CollectibleItemTrigger: the trigger volume of a coin. When the player's car enters it, the game
// manager counts a small or big coin (nothing while no level is being played) and the coin (the
// trigger's parent object, with everything under it) disappears for the rest of the level.
#pragma once

#include "platform/object/component.h"

class CollectibleItemTrigger : public platform::Component {
public:
    bool isBigItem = false;

    void OnTriggerEnter(platform::Collider& other) override;
};
