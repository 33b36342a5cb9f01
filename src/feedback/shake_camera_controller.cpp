/*
 * The trigger methods queue short shakes as ShakeEvents, each behind its own flag, and LateUpdate
 * advances them, sums their noise and drops the expired ones. The sums overwrite the common node's
 * local position and Euler angles, so that node rests at local zero and its real placement has to
 * come from a parent. The long shake is one event built in OnAwake and switched by
 * _longShakeActive; while it is on, it takes the whole frame.
 */
#include "feedback/shake_camera_controller.h"

#include <memory>

#include "platform/object/transform.h"
#include "platform/reflect/registry.h"

VANTOR_REGISTER_COMPONENT(ShakeCameraController) {
    type.Field("EnabledShakeEvents", &ShakeCameraController::EnabledShakeEvents);
    type.Field("_failShakePreset", &ShakeCameraController::_failShakePreset);
    type.Field("_failShakeActive", &ShakeCameraController::_failShakeActive);
    type.Field("_incrementShakePreset", &ShakeCameraController::_incrementShakePreset);
    type.Field("_incrementShakeActive", &ShakeCameraController::_incrementShakeActive);
    type.Field("_targetObjectShakePreset", &ShakeCameraController::_targetObjectShakePreset);
    type.Field("_targetObjectShakeActive", &ShakeCameraController::_targetObjectShakeActive);
    type.Field("EnabledShakeWhenHold", &ShakeCameraController::EnabledShakeWhenHold);
    type.Field("_longShakePreset", &ShakeCameraController::_longShakePreset);
    type.Field("_transformForCommonShake", &ShakeCameraController::_transformForCommonShake);
    type.Method("ActivateLongShake", &ShakeCameraController::ActivateLongShake);
    type.Method("DeactivateLongShake", &ShakeCameraController::DeactivateLongShake);
    type.Method("IncrementShake", &ShakeCameraController::IncrementShake);
    type.Method("FailureShake", &ShakeCameraController::FailureShake);
}

namespace {
constexpr std::size_t kInitialEvents = 16;
}

void ShakeCameraController::OnAwake() {
    // Built once and reused, so a reactivated long shake goes on through the noise from where it
    // stopped.
    if (EnabledShakeWhenHold) _longShakeEvent = ShakeEvent(_longShakePreset, true);
}

void ShakeCameraController::ActivateLongShake() {
    if (EnabledShakeWhenHold) _longShakeActive = true;
}

void ShakeCameraController::DeactivateLongShake() {
    if (!EnabledShakeWhenHold) return;
    _longShakeActive = false;
    if (platform::Transform* node = GetTransformForCommonShake()) {
        // The node is put back to rest here because LateUpdate does not write to it while no short
        // event is queued, and the last long-shake offset would otherwise stay.
        node->SetLocalPosition({0, 0, 0});
        node->SetLocalEulerAngles({0, 0, 0});
    }
}

void ShakeCameraController::IncrementShake() {
    if (_incrementShakeActive) AddShakeEvent(_incrementShakePreset);
}

void ShakeCameraController::FailureShake() {
    if (_failShakeActive) AddShakeEvent(_failShakePreset);
}

void ShakeCameraController::TargetObjectShake(platform::Transform* node) {
    // A null node is accepted: the event then counts towards the common node's sums.
    if (_targetObjectShakeActive) AddShakeEvent(_targetObjectShakePreset, node);
}

void ShakeCameraController::AddShakeEvent(const platform::AssetRef<ShakePreset>& data) {
    AddShakeEvent(data, nullptr);
}

void ShakeCameraController::AddShakeEvent(const platform::AssetRef<ShakePreset>& data,
                                          platform::Transform* targetObjectTransform) {
    // Keeps events without a preset out of the queue.
    if (!data) return;
    // Happens on the first event only, since erasing entries does not reduce the capacity.
    if (_shakeEvents.capacity() == 0) _shakeEvents.reserve(kInitialEvents);
    ShakeEvent& event = _shakeEvents.emplace_back(data);
    event.ShakedTransform = targetObjectTransform;
}

void ShakeCameraController::AddShakeEvent(float amplitude, float frequency, float duration,
                                          const platform::AnimationCurve& blendOverLifetime, Target target) {
    // Wrapping the numbers in a preset of their own sends this shake down the same path as those
    // from assets.
    auto preset = std::make_shared<ShakePreset>();
    preset->Init(amplitude, frequency, duration, blendOverLifetime, target);
    AddShakeEvent(platform::AssetRef<ShakePreset>(preset));
}

platform::Transform* ShakeCameraController::GetTransformForCommonShake() {
    if (platform::Transform* node = _transformForCommonShake.get()) return node;
    // Falls back to this object's own transform, so the result is never null.
    return &transform();
}

void ShakeCameraController::LateUpdate() {
    if (EnabledShakeWhenHold && _longShakeActive) {
        _longShakeEvent.Update();
        _longShakeEvent.ShakeTransform(GetTransformForCommonShake());
        return;
    }
    if (!EnabledShakeEvents || _shakeEvents.empty()) return;
    platform::Vector3 position(0), rotation(0);
    // Runs backwards so that an erase moves only entries already handled: removing 1 of 0, 1, 2
    // shifts 2, which was visited first.
    for (std::size_t i = _shakeEvents.size(); i-- > 0;) {
        ShakeEvent& event = _shakeEvents[i];
        event.Update();
        // An event with its own node stays out of the sums. Its pose is overwritten, not added, so
        // if two events share a node, the one queued earlier is written last and wins.
        if (event.ShakedTransform.get())
            event.ShakeInnerTransform();
        else if (event.target() == Target::Rotation)
            rotation += event.Noise;
        else
            position += event.Noise;
        // Erased only after its noise was used. When this empties the queue, the pose written
        // below stays until another shake, so the curve's end value decides how close to rest the
        // node is left.
        if (!event.IsAlive()) _shakeEvents.erase(_shakeEvents.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (platform::Transform* node = GetTransformForCommonShake()) {
        node->SetLocalPosition(position);
        node->SetLocalEulerAngles(rotation);
    }
}
