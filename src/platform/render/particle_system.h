// ParticleSystem: the simulation data of one particle effect, for a renderer to draw. Particles live in a
// pool of maxParticles slots allocated when the system is first used; a full pool drops new particles (the
// overflow rule), so a running system never touches the heap. Each Update advances the live particles by the
// scaled frame time (velocity, gravity, size and colour over life) and, while playing, emits rateOverTime
// particles per second for `duration` seconds (again and again when looping); bursts are Emit calls.
//
// Particles are kept in the system's own space: with simulationSpace Local they move with the
// object (an effect under a car follows it), with World they stay where they were born. When a
// non-looping system has played its duration and its last particle has died, stopAction runs:
// Destroy removes the effect's object (fire-and-forget effects end themselves), Disable
// deactivates it. Randomness comes from the system's own generator (randomSeed mixed with the
// object's id), so effects never shift the game's random sequence. A run that is never presented
// (Engine::Presented) keeps only each particle's age and lifetime: the same particles live and
// die, and the stop action runs, at the same steps; positions, sizes and colours stay as they were
// born. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/object/component.h"
#include "platform/object/math.h"
#include "platform/random/random.h"

namespace platform {

enum class ParticleSimulationSpace { Local = 0, World = 1 };
enum class ParticleStopAction { None = 0, Disable = 1, Destroy = 2 };

struct Particle {
    // In the system's space (local or world, see simulationSpace).
    Vector3 position{0, 0, 0};
    Vector3 velocity{0, 0, 0};
    float size = 1;
    float startSize = 1;
    Color color;
    float age = 0;
    float lifetime = 1;
};

class ParticleSystem final : public Component {
public:
    int maxParticles = 64;
    // Seconds of one emission cycle.
    float duration = 1;
    bool looping = false;
    bool playOnAwake = true;
    // Lifetime, speed and size of a new particle: uniform between the min and max values.
    float startLifetimeMin = 1;
    float startLifetimeMax = 1;
    float startSpeedMin = 5;
    float startSpeedMax = 5;
    float startSizeMin = 1;
    float startSizeMax = 1;
    Color startColor;
    Color endColor{1, 1, 1, 0};
    // Size at the end of life, as a factor of the start size.
    float endSizeFactor = 1;
    // Multiples of gravity (9.81 m/s² downwards).
    float gravityModifier = 0;
    // Velocity kept per second (1 = no drag).
    float velocityDamping = 1;
    float rateOverTime = 0;
    // Particles emitted when the system starts playing.
    int burstCount = 0;
    // Particles start inside a sphere of this radius and fly outwards from its centre; within
    // coneAngle degrees of the object's up when coneAngle < 180.
    float shapeRadius = 0;
    float coneAngle = 180;
    // Added to every new particle's velocity, in world space (a World system): what an emitter
    // moving with a car gives its particles.
    Vector3 emitVelocity{0, 0, 0};
    // Seconds of motion a particle is drawn stretched over, along its velocity across the view
    // (0: round puffs; speed lines and streaks use a few hundredths).
    float velocityStretch = 0;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    ParticleStopAction stopAction = ParticleStopAction::None;
    std::uint32_t randomSeed = 1;

    // Starts (or restarts) the emission cycle, with its burst.
    void Play();
    // Ends emission; live particles run out their lives (with clear, they go at once).
    void Stop(bool clear = false);
    // Emits `count` particles now (as many as the pool has room for).
    void Emit(int count);
    void Clear();
    // Advances by `seconds` now, as a frame would.
    void Simulate(float seconds);

    bool isPlaying() const { return _playing; }
    // Playing, or particles still alive.
    bool IsAlive() const { return _playing || _liveCount > 0; }
    int particleCount() const { return _liveCount; }
    // The live particles are the first particleCount() entries.
    const std::vector<Particle>& particles() const { return _particles; }
    // Seconds into the current emission cycle.
    float time() const { return _time; }

    void Awake() override;
    void Update() override;

private:
    void EnsurePool();
    void EmitOne();
    void Place(Particle& particle, float cosTheta, float phi, float radial, float speed) const;
    void Step(float seconds);
    void Age(float seconds);
    void RunStopAction();

    std::vector<Particle> _particles;
    int _liveCount = 0;
    float _time = 0;
    float _emitDebt = 0;
    bool _playing = false;
    bool _seeded = false;
    RandomGenerator _random;
};

}  // namespace platform
