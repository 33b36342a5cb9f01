/*
 * Turns the zone controller's stage flags into a colour and a pulse, and the parent's horizontal
 * scale into a wall height. Update fits the height first, so the wall follows the radius even when
 * there is no renderer to colour.
 */
#include "round/safe_zone_look.h"

#include <algorithm>
#include <cmath>

#include "platform/object/game_object.h"
#include "platform/object/scene_manager.h"
#include "platform/object/transform.h"
#include "platform/reflect/registry.h"
#include "platform/render/mesh_renderer.h"
#include "platform/time/time.h"
#include "round/safe_zones_controller.h"

VANTOR_REGISTER_COMPONENT(SafeZoneLook) {
    type.Field("CalmColor", &SafeZoneLook::CalmColor);
    type.Field("WarningColor", &SafeZoneLook::WarningColor);
    type.Field("CriticalColor", &SafeZoneLook::CriticalColor);
    type.Field("CalmPulse", &SafeZoneLook::CalmPulse);
    type.Field("WarningPulse", &SafeZoneLook::WarningPulse);
    type.Field("CriticalPulse", &SafeZoneLook::CriticalPulse);
    type.Field("PulseDepth", &SafeZoneLook::PulseDepth);
    type.Field("BlendSeconds", &SafeZoneLook::BlendSeconds);
    type.Field("FullWallRadius", &SafeZoneLook::FullWallRadius);
    type.Field("LowWallShare", &SafeZoneLook::LowWallShare);
}

namespace {
constexpr float kTwoPi = 6.28318530718f;

platform::Color Mix(const platform::Color& a, const platform::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void SafeZoneLook::Start() {
    _renderer = GetComponent<platform::MeshRenderer>();
    _controller = platform::FindObjectOfType<SafeZonesController>();
}

int SafeZoneLook::Stage() const {
    const SafeZonesController* controller = _controller.get();
    if (!controller) return 0;
    // Critical is tested first because the warning flag stays set when the critical stage begins.
    if (controller->_invokedCriticalStageCountdown) return 2;
    return controller->_invokedWarningStageCountdown ? 1 : 0;
}

void SafeZoneLook::FitWallHeight() {
    const platform::Transform* zone = transform().parent();
    if (!zone) return;
    const float ratio = FullWallRadius > 0 ? std::max(zone->localScale().x, 0.0f) / FullWallRadius : 1.0f;
    // With FullWallRadius 6, a radius of 3 gives 0.5 squared, a quarter of the height; a radius of
    // 1 gives 0.028, which LowWallShare lifts to 0.06.
    const float share = std::clamp(ratio * ratio, std::clamp(LowWallShare, 0.0f, 1.0f), 1.0f);
    platform::Vector3 scale = transform().localScale();
    if (scale.y != share) transform().SetLocalScale({scale.x, share, scale.z});
}

void SafeZoneLook::Update() {
    FitWallHeight();
    platform::MeshRenderer* renderer = _renderer.get();
    if (!renderer) return;
    const int stage = Stage();
    const platform::Color& target = stage == 2 ? CriticalColor : stage == 1 ? WarningColor : CalmColor;
    const float pulse = stage == 2 ? CriticalPulse : stage == 1 ? WarningPulse : CalmPulse;
    const float dt = platform::Time::deltaTime();
    // The exponential makes the blend independent of the frame rate: after BlendSeconds about 63%
    // of the gap is closed. The first frame takes the target whole, as _current starts out
    // transparent black.
    _current = _started ? Mix(_current, target, 1 - std::exp(-dt / std::max(BlendSeconds, 0.01f))) : target;
    _started = true;
    // The phase is accumulated, so a new pulse rate changes the speed without a jump in
    // brightness.
    _phase = std::fmod(_phase + dt * pulse, 1.0f);
    const float depth = std::clamp(PulseDepth, 0.0f, 1.0f);
    platform::Color shown = _current;
    // At phase 0.5 the cosine is -1 and the factor is 1 - depth: a depth of 0.3 takes alpha 0.75
    // down to 0.525.
    shown.a *= 1 - depth * 0.5f * (1 - std::cos(kTwoPi * _phase));
    renderer->color = shown;
}
