// ShakeEvent: one running shake: smooth noise walked through at the preset's frequency, centred
// and scaled by its amplitude, times the preset's intensity at the event's age. The long shake
// (IsLong) never ages: its intensity is drawn at random from the curve's early part every frame.
#pragma once

#include "feedback/shake_preset.h"
#include "platform/object/math.h"
#include "platform/object/object.h"
#include "platform/reflect/template_ref.h"

namespace platform {
class Transform;
}

class ShakeEvent {
public:
    ShakeEvent() = default;
    // An event without a preset stays empty (it neither lives nor shakes).
    explicit ShakeEvent(platform::AssetRef<ShakePreset> preset, bool isLong = false);

    platform::Vector3 Noise{0, 0, 0};
    bool IsLong = false;
    float _duration = 0;
    float _timeRemaining = 0;
    platform::AssetRef<ShakePreset> _shakePreset;
    platform::Vector3 _noiseOffset{0, 0, 0};
    platform::Ref<platform::Transform> ShakedTransform;

    void Update();
    void ShakeTransform(platform::Transform* node) const;
    void ShakeInnerTransform() const { ShakeTransform(ShakedTransform.get()); }
    bool IsAlive() const { return _timeRemaining > 0; }
    float GetAgePercent() const;
    Target target() const { return _shakePreset ? _shakePreset->target : Target::Position; }
};
