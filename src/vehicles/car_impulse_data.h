// CarImpulseData: a trigger volume that kicks bot cars (a VantorController on the collider's
// object or an ancestor) entering it by Force along the volume's forward direction, as a
// mass-independent velocity change (m/s). The player's car and other colliders are ignored.
#pragma once

#include "platform/object/component.h"

class CarImpulseData final : public platform::Component {
public:
    float Force = 1000;

    void OnTriggerEnter(platform::Collider& other) override;
    void AddForceToCollider(platform::Collider& other);
};
