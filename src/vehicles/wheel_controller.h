// WheelController: on each wheel of the player's car, next to a trigger volume. Hit is a contact
// flag, not a count: set when any collider enters the volume, cleared when any collider leaves it,
// so a wheel touching two surfaces and leaving one reads as not touching. CarUserController reads
// it every physics step and also casts its ground probes from the wheel's position.
#pragma once

#include "platform/object/component.h"

class WheelController final : public platform::Component {
public:
    bool Hit = false;

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
};
