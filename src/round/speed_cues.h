// SpeedCues: what makes the player's car feel fast, on an object of the level. Above DustSpeed the
// car kicks up dust behind it (its "Dust" child's particle system, in the arena's own dust colour),
// more the faster it goes; above LinesSpeed, near its top speed, streaks fly past it (its
// "SpeedLines" child's system, drawn stretched along their motion). Both systems are World-space
// emitters this component moves to the car and feeds each frame; their pools are sized at Start,
// so a round's first cue never reaches the heap. The player's car is the zone controller's; with
// none (or a car without a body) nothing is emitted. Only particles change: the round never
// reads them. Main thread only.
#pragma once

#include "platform/object/component.h"
#include "platform/object/math.h"
#include "platform/object/object.h"

namespace platform {
class ParticleSystem;
class RigidBody;
}  // namespace platform
class SafeZonesController;

class SpeedCues : public platform::Component {
public:
    // Metres per second.
    float DustSpeed = 7;
    float LinesSpeed = 15;
    // Particles per second at DustSpeed and at twice it (dust), at LinesSpeed and above (lines).
    float DustRate = 14;
    float DustRateFast = 40;
    float LinesRate = 36;
    // Where the streaks start: this far ahead of the car and within this radius of its path.
    float LinesAhead = 9;
    float LinesRadius = 4;
    // Share of the car's velocity the dust keeps, and how fast the streaks come at the car.
    float DustDrift = 0.25f;
    float LinesRush = 0.9f;
    // The arena's dust (its ground's colour, lighter), given to the dust system at Start.
    platform::Color DustColor{0.9f, 0.82f, 0.62f, 0.55f};

    void Start() override;
    void Update() override;

private:
    platform::RigidBody* PlayerBody();
    static void Feed(platform::ParticleSystem& system, float rate, float seconds, float& owed);

    platform::Ref<SafeZonesController> _zones;
    platform::Ref<platform::ParticleSystem> _dust;
    platform::Ref<platform::ParticleSystem> _lines;
    float _dustOwed = 0;
    float _linesOwed = 0;
};
