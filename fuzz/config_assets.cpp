// A configuration asset as an "asset:" reference loads it, read as each kind the game ships: the
// cohort presets, the skins catalogue, graphics and shake presets and collision meshes; then as
// the layer names and the nav-mesh build settings.
#include "core/common_game_config.h"
#include "core/levels_preset.h"
#include "core/specific_configuration_profile.h"
#include "feedback/graphics_manager.h"
#include "feedback/shake_preset.h"
#include "feedback/virtual_camera_shake_controller.h"
#include "platform/nav/nav_mesh_settings.h"
#include "platform/object/layers.h"
#include "platform/physics/mesh_collider.h"
#include "platform/resources/resources.h"
#include "rewards/skins_configuration_preset.h"
#include "support/fuzz_support.h"

namespace {

template <class... Asset>
void ReadAs(const nlohmann::json& json) {
    (fuzz::ReadAsset<Asset>(json), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Start();
    std::optional<nlohmann::json> json = fuzz::ParseJson(fuzz::Text(data, size));
    if (!json) return 0;
    ReadAs<CommonGameConfig, SpecificConfigurationProfile, LevelsPreset, SkinsConfigurationPreset,
           GraphicsSettingsConfig, ShakePreset, OmbrixCameraNoisePreset, OmbrixCameraImpulsePreset,
           platform::CollisionMesh>(*json);
    platform::NavMeshBuildSettings::FromJson(*json);
    platform::LayerMask::LoadNames(*json);
    if (const nlohmann::json* shipped = platform::Resources::LoadJson("settings/layers"))
        platform::LayerMask::LoadNames(*shipped);
    return 0;
}
