// Camera impulses, as a model: a short jolt of the camera when something hits or explodes.
//
// CameraImpulseDefinition (a record, copied whole from presets) shapes one impulse: an envelope
// that rises over attackTime, holds for sustainTime and falls over decayTime, times a smooth noise
// signal (frequencyGain cycles per second, amplitudeGain strength), along the impulse's velocity.
// Listeners farther than impactRadius from the source get less, fading to nothing over
// dissipationDistance.
//
// CameraImpulseSource emits impulses at its position (GenerateImpulse) into a ring of
// MAX_ACTIVE slots it owns (a full ring replaces its oldest impulse), so emitting never allocates.
// Enabled sources keep themselves in a process-wide list (OnEnable / OnDisable), like virtual
// cameras. CameraImpulseListener, beside the camera, sums what every source's live impulses give
// at its position now, times its gain; whoever places the real camera adds that offset.
#pragma once

#include <array>
#include <cstdint>

#include "platform/object/component.h"
#include "platform/object/math.h"

namespace platform {

struct CameraImpulseDefinition {
    float m_AmplitudeGain = 1;
    float m_FrequencyGain = 1;
    float m_AttackTime = 0;
    float m_SustainTime = 0.2f;
    float m_DecayTime = 0.7f;
    float m_ImpactRadius = 100;
    float m_DissipationDistance = 1000;

    // Total seconds of one impulse.
    float Duration() const { return m_AttackTime + m_SustainTime + m_DecayTime; }
    // 0..1 at `age` seconds into an impulse.
    float Envelope(float age) const;
    // 1 within the impact radius, falling smoothly to 0 over the dissipation distance.
    float Attenuation(float distance) const;
};

class CameraImpulseSource final : public Component {
public:
    static constexpr int MAX_ACTIVE = 8;

    CameraImpulseDefinition m_ImpulseDefinition;
    // Direction and strength of an impulse emitted without a velocity.
    Vector3 m_DefaultVelocity{0, -1, 0};
    // Emits one default impulse whenever the source is enabled (an effect that jolts the camera
    // when it is spawned).
    bool generateOnEnable = false;

    void GenerateImpulse();
    // The default velocity scaled by `force`.
    void GenerateImpulse(float force);
    void GenerateImpulseWithVelocity(const Vector3& velocity);
    // What this source's live impulses give at `listener` at game time `now`.
    Vector3 SignalAt(const Vector3& listener, float now) const;
    int ActiveImpulseCount(float now) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Impulse {
        Vector3 origin{0, 0, 0};
        Vector3 velocity{0, 0, 0};
        CameraImpulseDefinition definition;
        float startTime = 0;
        float seed = 0;
        bool used = false;
    };
    std::array<Impulse, MAX_ACTIVE> _impulses{};
    int _next = 0;
    std::uint32_t _emitted = 0;
};

class CameraImpulseListener final : public Component {
public:
    float m_Gain = 1;

    // The summed offset of every enabled source's live impulses at this object now.
    Vector3 CurrentOffset() const;
};

}  // namespace platform
