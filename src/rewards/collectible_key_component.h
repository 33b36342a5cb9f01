// CollectibleKeyComponent: a key pick-up placed in a level. The player's car driving into its
// trigger volume collects one key for the level (once, however many bodies touch it in a step),
// jolts the camera and removes the pick-up.
#pragma once

#include "platform/object/component.h"

class CollectibleKeyComponent : public platform::Component {
public:
    bool _alreadyUsed = false;

    void OnTriggerEnter(platform::Collider& other) override;
};
