// VirtualCameraShakeController: the scene singleton that drives the camera rig's own shake: one
// impulse source whose definition comes from an impulse preset (key pick-ups ask it for an
// impulse) and a continuous noise stage on the virtual camera, configured from noise presets and
// switched on and off. Main thread only.
#pragma once

#include "core/generic_mb_singletone.h"
#include "platform/camera/camera_impulse.h"
#include "platform/camera/camera_noise.h"
#include "platform/object/object.h"
#include "platform/reflect/template_ref.h"

namespace platform {
class VirtualCamera;
}

// Configuration asset: an impulse definition copied whole into the impulse source.
struct OmbrixCameraImpulsePreset {
    platform::CameraImpulseDefinition ImpulseDefinition;
};

// Configuration asset: a noise profile and its gains.
struct OmbrixCameraNoisePreset {
    platform::AssetRef<platform::NoiseSettings> Settings;
    float AmplitudeGain = 5;
    float FrequencyGain = 10;
};

class VirtualCameraShakeController : public GenericMBSingletone<VirtualCameraShakeController> {
public:
    platform::Ref<platform::VirtualCamera> VirtualCamera;
    platform::Ref<platform::CameraImpulseSource> ImpulseSource;
    platform::Ref<platform::CameraImpulseListener> ImpulseListener;
    platform::AssetRef<OmbrixCameraNoisePreset> DefaultNoisePreset;
    platform::AssetRef<OmbrixCameraImpulsePreset> DefaultImpulsePreset;
    platform::Ref<platform::CameraNoise> _noise;
    platform::AssetRef<OmbrixCameraNoisePreset> _currentNoisePreset;
    platform::AssetRef<OmbrixCameraImpulsePreset> _currentImpulsePreset;

    void Start() override;
    void ChangePresetImpulse(const platform::AssetRef<OmbrixCameraImpulsePreset>& impulsePreset);
    void GenerateImpulse();
    void GenerateImpulse(float force);
    void ChangePresetNoise(const platform::AssetRef<OmbrixCameraNoisePreset>& noisePreset);
    void EnabledNoise();
    void DisabledNoise();
    void SetDefaultPresetNoise();
    void ChangeNoiseAmplitude(float amplitude);
};
