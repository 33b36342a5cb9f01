// BotCarImpulseData: a trigger volume that kicks a car entering it along the volume's forward
// direction: bot cars (a VantorController on the collider's object or an ancestor) by ToBotsForce,
// the player's car (a CarUserController there) by ToPlayerForce, each only while its switch is on.
// The kick is a mass-independent velocity change (m/s) applied at the next physics step; every
// collider of a car that enters kicks again.
#pragma once

#include "platform/object/component.h"

class BotCarImpulseData final : public platform::Component {
public:
    bool ReactOnOtherBots = true;
    bool ReactOnPlayer = true;
    float ToPlayerForce = 1000;
    float ToBotsForce = 300;

    void OnTriggerEnter(platform::Collider& other) override;
    void AddForceToCollider(platform::Collider& other);
};
