// FloorTrigger: a trigger volume below the playable surface. A bot car whose collider falls in
// makes a splash (its sound, and the water effect when SpawnExplosionFX) and is put back near the active
// zone; otherwise the player's car, found on the collider's object or its ancestors, splashes and starts its
// fall recovery. Every collider of a car that enters triggers this again: a bot is put back once per
// collider, the player's car ignores repeated calls while its recovery is pending.
#pragma once

#include "platform/object/component.h"

namespace platform {
class Collider;
}

class FloorTrigger : public platform::Component {
public:
    bool SpawnExplosionFX = true;

    void OnTriggerEnter(platform::Collider& other) override;

private:
    void Splash(platform::Collider& other);
};
