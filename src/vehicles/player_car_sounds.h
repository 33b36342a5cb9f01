// PlayerCarSounds: the sounds of the player's car, on its root next to the RigidBody. Every frame
// its speed drives the audio manager's engine loop (a share of TopSpeed); a hit on the car thumps
// louder the harder it is. The hit's strength is the change of speed the contact gave the body
// (impulse over mass): resting and rolling contacts stay under MinHit, a blow of FullHit or more
// thumps at full volume, and one thump per HitInterval at most. Main thread.
#pragma once

#include "platform/object/component.h"
#include "platform/object/object.h"

namespace platform {
class RigidBody;
struct Collision;
}  // namespace platform

class PlayerCarSounds final : public platform::Component {
public:
    // Metres per second at which the engine sounds at full speed.
    float TopSpeed = 20;
    // Metres per second of speed change: quietest thump, loudest thump.
    float MinHit = 2;
    float FullHit = 10;
    // Volume of the quietest thump.
    float SoftestHit = 0.3f;
    float HitInterval = 0.25f;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnCollisionStay(platform::Collision& collision) override;

    // The thump's volume for a change of speed (0 when it is too soft to sound).
    float HitVolume(float speedChange) const;

private:
    platform::Ref<platform::RigidBody> _body;
    float _lastHit = -1e9f;
};
