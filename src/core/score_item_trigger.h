// ScoreItemTrigger: the trigger volume of a score pick-up. When the player's car enters it, the
// game manager adds an ordinary or (isSpecialAction) a special action's score (nothing while no
// level is being played) and the pick-up (the trigger's parent object, with everything under it)
// disappears for the rest of the level.
#pragma once

#include "platform/object/component.h"

class ScoreItemTrigger : public platform::Component {
public:
    bool isSpecialAction = false;

    void OnTriggerEnter(platform::Collider& other) override;
};
