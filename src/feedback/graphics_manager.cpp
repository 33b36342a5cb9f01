/*
 * Looks up a preset's settings and writes them group by group into the shared render look, the
 * main camera and the directional light. ChangePreset does the lookup first and touches nothing
 * until it has succeeded. Each group depends on its own override flag, so a preset may change just
 * part of the scene, and what it skips stays as it was.
 */
#include "feedback/graphics_manager.h"

#include "platform/camera/camera.h"
#include "platform/log/debug.h"
#include "platform/object/transform.h"
#include "platform/reflect/registry.h"
#include "platform/render/render_settings.h"

VANTOR_REGISTER_RECORD(GraphicsSettings) {
    type.Field("OverrideFogSettings", &GraphicsSettings::OverrideFogSettings);
    type.Field("UseFog", &GraphicsSettings::UseFog);
    type.Field("FogColor", &GraphicsSettings::FogColor);
    type.Field("FogStartDistance", &GraphicsSettings::FogStartDistance);
    type.Field("FogEndDistance", &GraphicsSettings::FogEndDistance);
    type.Field("OverrideCameraSettings", &GraphicsSettings::OverrideCameraSettings);
    type.Field("CameraBackgroundColor", &GraphicsSettings::CameraBackgroundColor);
    type.Field("SkyTopColor", &GraphicsSettings::SkyTopColor);
    type.Field("OverrideDirectionalLightSettings", &GraphicsSettings::OverrideDirectionalLightSettings);
    type.Field("DirectionalLightRotation", &GraphicsSettings::DirectionalLightRotation);
    type.Field("DirectionalLightIntensity", &GraphicsSettings::DirectionalLightIntensity);
    type.Field("DirectionalLightShadows", &GraphicsSettings::DirectionalLightShadows);
    type.Field("DirectionalLightColor", &GraphicsSettings::DirectionalLightColor);
    type.Field("OverrideAmbientSkySettings", &GraphicsSettings::OverrideAmbientSkySettings);
    type.Field("AmbientSkyColor", &GraphicsSettings::AmbientSkyColor);
    type.Field("AmbientGroundColor", &GraphicsSettings::AmbientGroundColor);
    type.Field("Exposure", &GraphicsSettings::Exposure);
}

VANTOR_REGISTER_RECORD(GraphicsPresetsSettings) {
    type.Field("GraphicPreset", &GraphicsPresetsSettings::GraphicPreset);
    type.Field("PresetDescription", &GraphicsPresetsSettings::PresetDescription);
    type.Field("PresetSettings", &GraphicsPresetsSettings::PresetSettings);
}

VANTOR_REGISTER_RECORD(GraphicsSettingsConfig) {
    type.Field("GraphicsPresets", &GraphicsSettingsConfig::GraphicsPresets);
}

VANTOR_REGISTER_COMPONENT(GraphicsManager) {
    type.Field("GraphicsSettingsConfig", &GraphicsManager::GraphicsSettingsConfig);
    type.Field("MainCamera", &GraphicsManager::MainCamera);
    type.Field("DirectionalLight", &GraphicsManager::DirectionalLight);
}

namespace {

// A value without a registered name comes back as its number, so the error message still
// identifies the preset.
std::string PresetName(GraphicsPresetsEnum preset) {
    for (const auto& [name, number] : platform::EnumNamesOf<GraphicsPresetsEnum>())
        if (number == static_cast<int>(preset)) return name;
    return std::to_string(static_cast<int>(preset));
}

}  // namespace

// Empty both when no configuration is set and when the preset is not listed, so the caller handles
// the two alike. The result is a copy, and of two entries for the same preset the later one is
// never reached.
std::optional<GraphicsSettings> GraphicsManager::GetSettingsForPreset(GraphicsPresetsEnum Preset) const {
    if (!GraphicsSettingsConfig) return std::nullopt;
    for (const GraphicsPresetsSettings& entry : GraphicsSettingsConfig->GraphicsPresets)
        if (entry.GraphicPreset == Preset) return entry.PresetSettings;
    return std::nullopt;
}

void GraphicsManager::ChangePreset(GraphicsPresetsEnum Preset) {
    std::optional<GraphicsSettings> found = GetSettingsForPreset(Preset);
    if (!found) {
        platform::Debug::LogError("No graphics settings found for " + PresetName(Preset) + " preset");
        return;
    }
    const GraphicsSettings& settings = *found;
    // A reference to the shared look, so each assignment below changes it directly. Nothing is
    // reset between presets: if one sets the fog start to 60 and the next leaves
    // OverrideFogSettings off, the start stays 60.
    platform::RenderLook& look = platform::RenderSettings::look();
    // UseFog counts only inside this group: switching fog off takes OverrideFogSettings set and
    // UseFog false.
    if (settings.OverrideFogSettings) {
        look.fog = settings.UseFog;
        look.fogColor = settings.FogColor;
        look.fogStartDistance = settings.FogStartDistance;
        look.fogEndDistance = settings.FogEndDistance;
    }
    if (settings.OverrideCameraSettings) {
        // Written before the camera check, because the sky colour belongs to the shared look; it
        // changes even when no camera is set.
        look.skyTopColor = settings.SkyTopColor;
        if (platform::Camera* camera = MainCamera.get())
            camera->backgroundColor = settings.CameraBackgroundColor;
        else
            platform::Debug::LogError(
                "Overriding camera settings failed: No camera specified for GraphicsManager");
    }
    if (settings.OverrideDirectionalLightSettings) {
        // Unlike the camera group, everything here lives on the light, so without one the whole
        // group is skipped.
        if (platform::Light* light = DirectionalLight.get()) {
            light->color = settings.DirectionalLightColor;
            light->transform().SetEulerAngles(settings.DirectionalLightRotation);
            light->intensity = settings.DirectionalLightIntensity;
            light->shadows = settings.DirectionalLightShadows;
        } else {
            platform::Debug::LogError(
                "Overriding directional light settings failed: No light source specified for "
                "GraphicsManager");
        }
    }
    // Exposure belongs to this group as well, so a preset that sets only Exposure has no effect
    // until this flag is on.
    if (settings.OverrideAmbientSkySettings) {
        look.ambientSkyColor = settings.AmbientSkyColor;
        look.ambientGroundColor = settings.AmbientGroundColor;
        look.exposure = settings.Exposure;
    }
}
