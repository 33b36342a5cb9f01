/*
 * Emits short camera jolts and sums what is left of them at a listener. A source writes each
 * impulse into its ring with the place, shape and start time it had then; nothing is updated per
 * frame, since SignalAt works out the strength from the age when asked. A listener reaches the
 * sources through a shared list of the enabled ones, and both sides read the same game clock.
 */
#include "platform/camera/camera_impulse.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/object/game_object.h"
#include "platform/random/random.h"
#include "platform/reflect/registry.h"
#include "platform/run/engine_owned.h"
#include "platform/time/time.h"

namespace platform {

VANTOR_REGISTER_RECORD(CameraImpulseDefinition) {
    type.Field("m_AmplitudeGain", &CameraImpulseDefinition::m_AmplitudeGain);
    type.Field("m_FrequencyGain", &CameraImpulseDefinition::m_FrequencyGain);
    type.Field("m_AttackTime", &CameraImpulseDefinition::m_AttackTime);
    type.Field("m_SustainTime", &CameraImpulseDefinition::m_SustainTime);
    type.Field("m_DecayTime", &CameraImpulseDefinition::m_DecayTime);
    type.Field("m_ImpactRadius", &CameraImpulseDefinition::m_ImpactRadius);
    type.Field("m_DissipationDistance", &CameraImpulseDefinition::m_DissipationDistance);
}

VANTOR_REGISTER_COMPONENT(CameraImpulseSource) {
    type.Field("m_ImpulseDefinition", &CameraImpulseSource::m_ImpulseDefinition);
    type.Field("m_DefaultVelocity", &CameraImpulseSource::m_DefaultVelocity);
    type.Field("generateOnEnable", &CameraImpulseSource::generateOnEnable);
    // GenerateImpulse is overloaded, so the cast is needed to pick the one without arguments.
    type.Method("GenerateImpulse",
                static_cast<void (CameraImpulseSource::*)()>(&CameraImpulseSource::GenerateImpulse));
}

VANTOR_REGISTER_COMPONENT(CameraImpulseListener) {
    type.Field("m_Gain", &CameraImpulseListener::m_Gain);
}

namespace {
std::vector<CameraImpulseSource*>& Sources() {
    return EngineOwned<std::vector<CameraImpulseSource*>>();
}

float SmoothStep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
}  // namespace

// Each phase subtracts its length from the age before the next is tested. With no attack, 0.2 s of
// sustain and 0.7 s of decay, age 0.55 leaves 0.35 of decay, half way, which gives 0.5. A zero
// attack time is never divided by, because no age that gets past the first check is below it.
float CameraImpulseDefinition::Envelope(float age) const {
    if (age < 0 || age >= Duration()) return 0;
    if (age < m_AttackTime) return SmoothStep(age / m_AttackTime);
    age -= m_AttackTime;
    if (age < m_SustainTime) return 1;
    age -= m_SustainTime;
    return m_DecayTime > 0 ? 1 - SmoothStep(age / m_DecayTime) : 0;
}

float CameraImpulseDefinition::Attenuation(float distance) const {
    if (distance <= m_ImpactRadius) return 1;
    if (m_DissipationDistance <= 0) return 0;
    // With a radius of 100 and a dissipation distance of 1000, a listener at 600 is half way and
    // gets 0.5; from 1100 on, the clamp in SmoothStep gives 0.
    return 1 - SmoothStep((distance - m_ImpactRadius) / m_DissipationDistance);
}

void CameraImpulseSource::GenerateImpulse() {
    GenerateImpulseWithVelocity(m_DefaultVelocity);
}

void CameraImpulseSource::GenerateImpulse(float force) {
    GenerateImpulseWithVelocity(m_DefaultVelocity * force);
}

void CameraImpulseSource::GenerateImpulseWithVelocity(const Vector3& velocity) {
    // The slot is overwritten whether or not its impulse has ended: with 8 slots, the ninth
    // impulse replaces the first.
    Impulse& impulse = _impulses[static_cast<std::size_t>(_next)];
    _next = (_next + 1) % MAX_ACTIVE;
    impulse.origin = transform().position();
    impulse.velocity = velocity;
    // Copied, so changing the source's definition later leaves impulses already under way as they
    // were.
    impulse.definition = m_ImpulseDefinition;
    impulse.startTime = Time::time();
    // Each impulse reads its own stretch of the noise field.
    impulse.seed = static_cast<float>(++_emitted) * 13.7f;
    impulse.used = true;
}

Vector3 CameraImpulseSource::SignalAt(const Vector3& listener, float now) const {
    Vector3 sum(0);
    for (const Impulse& impulse : _impulses) {
        if (!impulse.used) continue;
        const CameraImpulseDefinition& shape = impulse.definition;
        const float age = now - impulse.startTime;
        const float envelope = shape.Envelope(age);
        // Slots are not cleared when an impulse ends; its envelope of 0 is what silences it.
        if (envelope <= 0) continue;
        const float falloff = shape.Attenuation(glm::distance(listener, impulse.origin));
        const float x = age * shape.m_FrequencyGain * 10;
        // Signed smooth noise, so the jolt shakes both ways along the velocity.
        const float signal = Mathf::PerlinNoise(x, impulse.seed) * 2 - 1;
        // For example, noise 0.75 becomes a signal of 0.5; with envelope 0.5, no falloff and gain
        // 1, a velocity of (0, -1, 0) adds (0, -0.25, 0).
        sum += impulse.velocity * (signal * envelope * falloff * shape.m_AmplitudeGain);
    }
    return sum;
}

int CameraImpulseSource::ActiveImpulseCount(float now) const {
    int count = 0;
    for (const Impulse& impulse : _impulses) {
        if (impulse.used && impulse.definition.Envelope(now - impulse.startTime) > 0) ++count;
    }
    return count;
}

void CameraImpulseSource::OnEnable() {
    Sources().push_back(this);
    if (generateOnEnable) GenerateImpulse();
}

void CameraImpulseSource::OnDisable() {
    // Listeners stop hearing this source at once, even in mid-impulse. The ring is kept, so an
    // impulse that has not run out is heard again if the source is enabled in time.
    std::erase(Sources(), this);
}

Vector3 CameraImpulseListener::CurrentOffset() const {
    const Vector3 position = transform().position();
    const float now = Time::time();
    Vector3 sum(0);
    for (const CameraImpulseSource* source : Sources()) sum += source->SignalAt(position, now);
    return sum * m_Gain;
}

}  // namespace platform
