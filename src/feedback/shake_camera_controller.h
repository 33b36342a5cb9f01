// ShakeCameraController: the scene singleton that shakes a node (normally the camera's holder)
// with smooth noise. Short events from presets (failure, increment, a given object's own shake)
// are summed every frame after all updates: position events into the common node's local
// position, rotation events into its local Euler angles; an event with its own node shakes that
// node alone. The long shake runs while the player holds the screen and, while it runs, short
// events neither advance nor expire. Main thread only.
#pragma once

#include <vector>

#include "core/generic_mb_singletone.h"
#include "feedback/shake_event.h"

class ShakeCameraController : public GenericMBSingletone<ShakeCameraController> {
public:
    bool EnabledShakeEvents = true;
    platform::AssetRef<ShakePreset> _failShakePreset;
    bool _failShakeActive = true;
    platform::AssetRef<ShakePreset> _incrementShakePreset;
    bool _incrementShakeActive = true;
    platform::AssetRef<ShakePreset> _targetObjectShakePreset;
    bool _targetObjectShakeActive = true;
    bool EnabledShakeWhenHold = false;
    platform::AssetRef<ShakePreset> _longShakePreset;
    platform::Ref<platform::Transform> _transformForCommonShake;

    bool _longShakeActive = false;
    std::vector<ShakeEvent> _shakeEvents;
    ShakeEvent _longShakeEvent;

    void ActivateLongShake();
    void DeactivateLongShake();
    void IncrementShake();
    void FailureShake();
    void TargetObjectShake(platform::Transform* node);
    void AddShakeEvent(const platform::AssetRef<ShakePreset>& data);
    void AddShakeEvent(const platform::AssetRef<ShakePreset>& data,
                       platform::Transform* targetObjectTransform);
    void AddShakeEvent(float amplitude, float frequency, float duration,
                       const platform::AnimationCurve& blendOverLifetime, Target target);
    platform::Transform* GetTransformForCommonShake();

    void LateUpdate() override;

protected:
    void OnAwake() override;
};
