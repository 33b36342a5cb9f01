/*
 * Drives two separate shakes: single impulses from the impulse source and continuous noise on the
 * virtual camera. Start finds or adds the noise component and selects both default presets. An
 * impulse preset is copied into its source at once, while a noise preset is only remembered until
 * EnabledNoise copies it into the component. Calls that lack the component they need change
 * nothing on the camera.
 */
#include "feedback/virtual_camera_shake_controller.h"

#include "platform/camera/virtual_camera.h"
#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"

VANTOR_REGISTER_RECORD(OmbrixCameraImpulsePreset) {
    type.Field("ImpulseDefinition", &OmbrixCameraImpulsePreset::ImpulseDefinition);
}

VANTOR_REGISTER_RECORD(OmbrixCameraNoisePreset) {
    type.Field("Settings", &OmbrixCameraNoisePreset::Settings);
    type.Field("AmplitudeGain", &OmbrixCameraNoisePreset::AmplitudeGain);
    type.Field("FrequencyGain", &OmbrixCameraNoisePreset::FrequencyGain);
}

VANTOR_REGISTER_COMPONENT(VirtualCameraShakeController) {
    type.Field("VirtualCamera", &VirtualCameraShakeController::VirtualCamera);
    type.Field("ImpulseSource", &VirtualCameraShakeController::ImpulseSource);
    type.Field("ImpulseListener", &VirtualCameraShakeController::ImpulseListener);
    type.Field("DefaultNoisePreset", &VirtualCameraShakeController::DefaultNoisePreset);
    type.Field("DefaultImpulsePreset", &VirtualCameraShakeController::DefaultImpulsePreset);
    // GenerateImpulse has two overloads, so the cast is needed to pick the one without a force;
    // the bare name would be ambiguous.
    type.Method("GenerateImpulse", static_cast<void (VirtualCameraShakeController::*)()>(
                                       &VirtualCameraShakeController::GenerateImpulse));
    type.Method("EnabledNoise", &VirtualCameraShakeController::EnabledNoise);
    type.Method("DisabledNoise", &VirtualCameraShakeController::DisabledNoise);
    type.Method("SetDefaultPresetNoise", &VirtualCameraShakeController::SetDefaultPresetNoise);
    type.Method("ChangeNoiseAmplitude", &VirtualCameraShakeController::ChangeNoiseAmplitude);
}

void VirtualCameraShakeController::Start() {
    if (platform::VirtualCamera* camera = VirtualCamera.get()) {
        // A noise component already on the camera is reused, so one is added only where there is
        // none. Without a virtual camera _noise stays as it was, and the noise methods check it
        // before use.
        platform::CameraNoise* noise = camera->gameObject().GetComponent<platform::CameraNoise>();
        _noise = noise ? noise : &camera->gameObject().AddComponent<platform::CameraNoise>();
    }
    ChangePresetImpulse(DefaultImpulsePreset);
    // Selects the preset without starting it: the noise component is not written until
    // EnabledNoise is called.
    _currentNoisePreset = DefaultNoisePreset;
}

void VirtualCameraShakeController::ChangePresetImpulse(
    const platform::AssetRef<OmbrixCameraImpulsePreset>& impulsePreset) {
    _currentImpulsePreset = impulsePreset;
    platform::CameraImpulseSource* source = ImpulseSource.get();
    // An empty preset still becomes the current one, but the source keeps the definition it had.
    if (source && impulsePreset) source->m_ImpulseDefinition = impulsePreset->ImpulseDefinition;
}

void VirtualCameraShakeController::GenerateImpulse() {
    if (platform::CameraImpulseSource* source = ImpulseSource.get()) source->GenerateImpulse();
}

void VirtualCameraShakeController::GenerateImpulse(float force) {
    if (platform::CameraImpulseSource* source = ImpulseSource.get()) source->GenerateImpulse(force);
}

void VirtualCameraShakeController::ChangePresetNoise(
    const platform::AssetRef<OmbrixCameraNoisePreset>& noisePreset) {
    // Noise already running keeps its old profile and gains until the next EnabledNoise.
    _currentNoisePreset = noisePreset;
}

void VirtualCameraShakeController::EnabledNoise() {
    platform::CameraNoise* noise = _noise.get();
    // With no preset selected this leaves running noise as it is; it does not stop it.
    if (!noise || !_currentNoisePreset) return;
    noise->m_NoiseProfile = _currentNoisePreset->Settings;
    noise->m_AmplitudeGain = _currentNoisePreset->AmplitudeGain;
    noise->m_FrequencyGain = _currentNoisePreset->FrequencyGain;
}

void VirtualCameraShakeController::DisabledNoise() {
    // Clearing the profile is what switches the noise off. The gains stay, and the selected preset
    // is kept for the next EnabledNoise.
    if (platform::CameraNoise* noise = _noise.get()) noise->m_NoiseProfile = {};
}

void VirtualCameraShakeController::SetDefaultPresetNoise() {
    _currentNoisePreset = DefaultNoisePreset;
}

void VirtualCameraShakeController::ChangeNoiseAmplitude(float amplitude) {
    // Changes the component and not the preset, so the value lasts only until EnabledNoise writes
    // the preset's gain again. With a preset gain of 5, an amplitude of 2 set here goes back to 5.
    if (platform::CameraNoise* noise = _noise.get()) noise->m_AmplitudeGain = amplitude;
}
