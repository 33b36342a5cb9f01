// Graphics presets: GraphicsSettingsConfig (configuration asset) lists looks by preset name; each
// look has four groups (fog, camera background and sky, sun light, ambient and exposure), each
// applied only when its override flag is set. GraphicsManager is the scene singleton that applies one: the
// level start asks for the level's preset. A preset that is not listed changes nothing and logs an error; a
// group whose camera or light is missing logs an error and the later groups still apply.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/generic_mb_singletone.h"
#include "core/graphics_presets_enum.h"
#include "core/level_links.h"
#include "platform/object/math.h"
#include "platform/object/object.h"
#include "platform/reflect/template_ref.h"
#include "platform/render/light.h"

namespace platform {
class Camera;
}

struct GraphicsSettings {
    bool OverrideFogSettings = false;
    bool UseFog = true;
    platform::Color FogColor{0.72f, 0.86f, 0.96f, 1};
    float FogStartDistance = 60;
    float FogEndDistance = 260;
    bool OverrideCameraSettings = false;
    platform::Color CameraBackgroundColor{0.55f, 0.78f, 0.95f, 1};
    // The sky's colour overhead, above a gradient from the fog colour; zero alpha keeps the flat
    // background.
    platform::Color SkyTopColor{0, 0, 0, 0};
    bool OverrideDirectionalLightSettings = false;
    platform::Vector3 DirectionalLightRotation{50, -30, 0};
    float DirectionalLightIntensity = 1;
    platform::LightShadows DirectionalLightShadows = platform::LightShadows::Soft;
    platform::Color DirectionalLightColor{1, 0.95f, 0.84f, 1};
    bool OverrideAmbientSkySettings = false;
    platform::Color AmbientSkyColor{0.62f, 0.70f, 0.82f, 1};
    platform::Color AmbientGroundColor{0.56f, 0.50f, 0.46f, 1};
    // Scales lit colours so that sunlit ground keeps its colour rather than washing out.
    float Exposure = 1;
};

struct GraphicsPresetsSettings {
    GraphicsPresetsEnum GraphicPreset = GraphicsPresetsEnum::Default;
    std::string PresetDescription;
    GraphicsSettings PresetSettings;
};

struct GraphicsSettingsConfig {
    std::vector<GraphicsPresetsSettings> GraphicsPresets;
};

class GraphicsManager : public GenericMBSingletone<GraphicsManager>, public GraphicsLink {
public:
    platform::AssetRef<::GraphicsSettingsConfig> GraphicsSettingsConfig;
    platform::Ref<platform::Camera> MainCamera;
    platform::Ref<platform::Light> DirectionalLight;

    // The first listed look of that preset, or none.
    std::optional<GraphicsSettings> GetSettingsForPreset(GraphicsPresetsEnum Preset) const;
    void ChangePreset(GraphicsPresetsEnum Preset) override;
};
