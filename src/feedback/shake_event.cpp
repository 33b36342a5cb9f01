/*
 * Update steps the event's clock and noise position and leaves the scaled sample in Noise.
 * ShakeTransform, or the controller's sums, then apply it, so Update has to come first in a frame.
 */
#include "feedback/shake_event.h"

#include "platform/object/transform.h"
#include "platform/random/random.h"
#include "platform/time/time.h"

ShakeEvent::ShakeEvent(platform::AssetRef<ShakePreset> preset, bool isLong)
    : IsLong(isLong), _shakePreset(preset) {
    if (!_shakePreset) return;
    _duration = _timeRemaining = _shakePreset->duration;
    // A random start on each axis makes events of the same preset move differently.
    _noiseOffset = {platform::Random::Range(0.0f, 32.0f), platform::Random::Range(0.0f, 32.0f),
                    platform::Random::Range(0.0f, 32.0f)};
}

float ShakeEvent::GetAgePercent() const {
    if (IsLong) return platform::Random::Range(0.01f, 0.3f);
    // With a duration of 2 and 0.5 left the age is 0.75; a zero duration counts as fully aged,
    // which avoids the division.
    return _duration > 0 ? 1 - _timeRemaining / _duration : 1.0f;
}

void ShakeEvent::Update() {
    if (!_shakePreset) return;
    const ShakePreset& preset = *_shakePreset;
    float delta = platform::Time::deltaTime();
    _timeRemaining -= delta;
    _noiseOffset += platform::Vector3(delta * preset.frequency);
    // The fixed second coordinates 0, 1 and 2 give each axis its own row of noise.
    Noise = {platform::Mathf::PerlinNoise(_noiseOffset.x, 0), platform::Mathf::PerlinNoise(_noiseOffset.y, 1),
             platform::Mathf::PerlinNoise(_noiseOffset.z, 2)};
    // A sample of 0.75 with amplitude 2 becomes 0.5 before the curve is applied.
    Noise = (Noise - platform::Vector3(0.5f)) * preset.amplitude;
    Noise *= preset.blendOverLifetime.Evaluate(GetAgePercent());
}

void ShakeEvent::ShakeTransform(platform::Transform* node) const {
    if (!node) return;
    // The channel not in use is zeroed, so the node cannot keep an offset of its own.
    if (target() == Target::Position) {
        node->SetLocalPosition(Noise);
        node->SetLocalEulerAngles({0, 0, 0});
    } else {
        node->SetLocalPosition({0, 0, 0});
        node->SetLocalEulerAngles(Noise);
    }
}
