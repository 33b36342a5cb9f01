/*
 * Simulates particles in a fixed pool whose live ones are packed at the front, in slots 0 to
 * _liveCount - 1. Update passes the frame's time to Simulate, which ages and moves the live
 * particles, emits new ones by rate and burst, and runs the stop action once emission is over and
 * the last particle has died. When the engine is not presenting, motion and looks are skipped, but
 * random draws and lifetimes stay the same, so the effect ends at the same step.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/app/engine.h"
#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/time/time.h"

namespace platform {

VANTOR_REGISTER_ENUM(ParticleSimulationSpace, {"Local", 0}, {"World", 1});
VANTOR_REGISTER_ENUM(ParticleStopAction, {"None", 0}, {"Disable", 1}, {"Destroy", 2});

VANTOR_REGISTER_COMPONENT(ParticleSystem) {
    type.Field("maxParticles", &ParticleSystem::maxParticles);
    type.Field("duration", &ParticleSystem::duration);
    type.Field("looping", &ParticleSystem::looping);
    type.Field("playOnAwake", &ParticleSystem::playOnAwake);
    type.Field("startLifetimeMin", &ParticleSystem::startLifetimeMin);
    type.Field("startLifetimeMax", &ParticleSystem::startLifetimeMax);
    type.Field("startSpeedMin", &ParticleSystem::startSpeedMin);
    type.Field("startSpeedMax", &ParticleSystem::startSpeedMax);
    type.Field("startSizeMin", &ParticleSystem::startSizeMin);
    type.Field("startSizeMax", &ParticleSystem::startSizeMax);
    type.Field("startColor", &ParticleSystem::startColor);
    type.Field("endColor", &ParticleSystem::endColor);
    type.Field("endSizeFactor", &ParticleSystem::endSizeFactor);
    type.Field("gravityModifier", &ParticleSystem::gravityModifier);
    type.Field("velocityDamping", &ParticleSystem::velocityDamping);
    type.Field("emitVelocity", &ParticleSystem::emitVelocity);
    type.Field("velocityStretch", &ParticleSystem::velocityStretch);
    type.Field("rateOverTime", &ParticleSystem::rateOverTime);
    type.Field("burstCount", &ParticleSystem::burstCount);
    type.Field("shapeRadius", &ParticleSystem::shapeRadius);
    type.Field("coneAngle", &ParticleSystem::coneAngle);
    type.Field("simulationSpace", &ParticleSystem::simulationSpace);
    type.Field("stopAction", &ParticleSystem::stopAction);
    type.Field("randomSeed", &ParticleSystem::randomSeed);
    type.Method("Play", &ParticleSystem::Play);
    type.Method("Emit", &ParticleSystem::Emit);
    type.Method("Clear", &ParticleSystem::Clear);
}

namespace {
constexpr float kGravity = 9.81f;

Color LerpColor(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::EnsurePool() {
    // Seeded once, so a second Play continues the random sequence. The instance ID in the low half
    // separates systems that share a randomSeed.
    if (!_seeded) {
        _random.Seed((static_cast<std::uint64_t>(randomSeed) << 32) ^
                     static_cast<std::uint32_t>(GetInstanceID()));
        _seeded = true;
    }
    const std::size_t capacity = static_cast<std::size_t>(std::max(0, maxParticles));
    // Follows a maxParticles changed during play; shrinking drops the live particles beyond the
    // new end.
    if (_particles.size() != capacity) {
        _particles.resize(capacity);
        _liveCount = std::min(_liveCount, static_cast<int>(capacity));
    }
}

// Restarts the clock and fires the burst, but leaves particles from an earlier run alive.
void ParticleSystem::Play() {
    EnsurePool();
    _playing = true;
    _time = 0;
    _emitDebt = 0;
    Emit(burstCount);
}

// Without `clear` the live particles play out and Simulate then runs the stop action. With it
// nothing is left alive, so Simulate returns at once and the action does not run.
void ParticleSystem::Stop(bool clear) {
    _playing = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    _liveCount = 0;
}

void ParticleSystem::Emit(int count) {
    EnsurePool();
    // A full pool drops the rest of the request, and a negative count emits nothing.
    for (int i = 0; i < count && _liveCount < static_cast<int>(_particles.size()); ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // Takes the first free slot; Emit has already checked that there is one.
    Particle& particle = _particles[static_cast<std::size_t>(_liveCount++)];
    // Every draw is made, in the same order, whether or not the particle is shown: a particle's
    // lifetime is what ends the effect (its stop action), so it must not depend on presentation.
    const float cosLimit = std::cos(std::clamp(coneAngle, 0.0f, 180.0f) * math::kDegToRad);
    // Drawing the cosine evenly, not the angle, spreads directions evenly over the cone's cap. At
    // 90 degrees it runs from 0 to 1, at 180 from -1 to 1.
    const float cosTheta = _random.Range(cosLimit, 1.0f);
    const float phi = _random.Range(0.0f, 360.0f) * math::kDegToRad;
    const float radial = _random.NextUnit();
    const float speed = _random.Range(startSpeedMin, startSpeedMax);
    particle.startSize = _random.Range(startSizeMin, startSizeMax);
    // The lower limit keeps Step from dividing by a zero lifetime.
    particle.lifetime = std::max(1e-3f, _random.Range(startLifetimeMin, startLifetimeMax));
    particle.age = 0;
    if (Engine::Presented()) Place(particle, cosTheta, phi, radial, speed);
}

// A direction within coneAngle of up (the whole sphere at 180), a start inside the shape's sphere
// and the particle's look at birth.
void ParticleSystem::Place(Particle& particle, float cosTheta, float phi, float radial, float speed) const {
    // Rounding could take the difference just below zero, where the square root is not a number.
    const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    Vector3 direction(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
    // The cube root fills the sphere evenly: a draw of 0.125 gives half the radius, which encloses
    // an eighth of the volume.
    Vector3 start = direction * (shapeRadius * std::cbrt(radial));
    const Vector3 velocity = direction * speed;
    if (simulationSpace == ParticleSimulationSpace::World) {
        // World particles are placed once at birth and do not follow the object afterwards.
        // emitVelocity is added in world axes and has no effect in Local space.
        const Transform& own = transform();
        start = own.position() + own.TransformDirection(start);
        particle.velocity = own.TransformDirection(velocity) + emitVelocity;
    } else {
        particle.velocity = velocity;
    }
    particle.position = start;
    particle.size = particle.startSize;
    particle.color = startColor;
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

void ParticleSystem::Simulate(float seconds) {
    // An idle system stops here, which also keeps the stop action from running again on later
    // frames.
    if (seconds <= 0 || (!_playing && _liveCount == 0)) return;
    EnsurePool();
    // Before emitting, so particles born in this step do not age until the next.
    Step(seconds);
    if (_playing) {
        _time += seconds;
        // A one-shot emits only for the part of the step inside its duration: at 0.9 of 1 second,
        // a 0.25 step counts as 0.1.
        const float emitting = looping ? seconds : std::max(0.0f, seconds - std::max(0.0f, _time - duration));
        _emitDebt += rateOverTime * emitting;
        // The fraction is carried over: at rate 10 and steps of 0.016 the debt grows by 0.16, and
        // the seventh step emits one and keeps 0.12.
        const int count = static_cast<int>(_emitDebt);
        _emitDebt -= static_cast<float>(count);
        Emit(count);
        if (_time >= duration) {
            if (looping) {
                // Keeps the overshoot, so 2.1 in a 2-second loop restarts at 0.1. A step spanning
                // several loops still fires one burst.
                _time = std::fmod(_time, std::max(duration, 1e-3f));
                Emit(burstCount);
            } else {
                _playing = false;
            }
        }
    }
    // Comes last because it may deactivate or destroy the object.
    if (!_playing && _liveCount == 0) RunStopAction();
}

void ParticleSystem::Step(float seconds) {
    if (!Engine::Presented()) return Age(seconds);
    const Vector3 gravity(0, -kGravity * gravityModifier, 0);
    // velocityDamping is the share of velocity kept per second: 0.25 over half a second keeps 0.5,
    // so the result does not depend on how time is split into steps.
    const float damping = std::pow(std::clamp(velocityDamping, 0.0f, 1.0f), seconds);
    int alive = 0;
    for (int i = 0; i < _liveCount; ++i) {
        // Survivors are copied down over the dead in order; `alive` never passes i, so no unread
        // particle is overwritten.
        Particle particle = _particles[static_cast<std::size_t>(i)];
        particle.age += seconds;
        if (particle.age >= particle.lifetime) continue;
        particle.velocity = (particle.velocity + gravity * seconds) * damping;
        particle.position += particle.velocity * seconds;
        const float life = particle.age / particle.lifetime;
        // Blends from the system's current colours, so changing them affects particles already in
        // flight.
        particle.color = LerpColor(startColor, endColor, life);
        particle.size = particle.startSize * (1 + (endSizeFactor - 1) * life);
        _particles[static_cast<std::size_t>(alive++)] = particle;
    }
    _liveCount = alive;
}

// Step without the motion and the look: the same particles live and die at the same steps.
void ParticleSystem::Age(float seconds) {
    // The ageing and the death test must match Step's, or the effect would end at a different time
    // when not presented.
    int alive = 0;
    for (int i = 0; i < _liveCount; ++i) {
        Particle& particle = _particles[static_cast<std::size_t>(i)];
        particle.age += seconds;
        if (particle.age >= particle.lifetime) continue;
        if (alive != i) _particles[static_cast<std::size_t>(alive)] = particle;
        ++alive;
    }
    _liveCount = alive;
}

void ParticleSystem::RunStopAction() {
    if (stopAction == ParticleStopAction::Destroy)
        Destroy(&gameObject());
    else if (stopAction == ParticleStopAction::Disable)
        gameObject().SetActive(false);
}

}  // namespace platform
