/*
 * Checks how a graphics preset reaches the fog, camera, sun and ambient colour. SetUp builds a
 * config with three entries and hands it to the manager together with a camera and a light.
 * ChangePreset looks up the entry and applies the groups whose override flag is set, partly to the
 * global RenderSettings and partly to those two components, so the tests read the results in both
 * places. The last test leaves the fixture aside and loads the shipped settings asset.
 */
#include <memory>

#include <gtest/gtest.h>

#include "feedback/graphics_manager.h"
#include "platform/camera/camera.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/object/transform.h"
#include "platform/reflect/json_codec.h"
#include "platform/render/render_settings.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

class GraphicsManagerTest : public EngineTest {
protected:
    void SetUp() override {
        manager = &scene().CreateGameObject("GraphicsManager").AddComponent<GraphicsManager>();
        camera = &scene().CreateGameObject("MainCamera").AddComponent<Camera>();
        sun = &scene().CreateGameObject("Sun").AddComponent<Light>();
        auto config = std::make_shared<GraphicsSettingsConfig>();
        GraphicsPresetsSettings sunset;
        sunset.GraphicPreset = GraphicsPresetsEnum::Preset_4;
        GraphicsSettings& s = sunset.PresetSettings;
        // These four flags switch on the fog, camera, light and ambient groups; without them the
        // values below would be ignored.
        s.OverrideFogSettings = s.OverrideCameraSettings = s.OverrideDirectionalLightSettings =
            s.OverrideAmbientSkySettings = true;
        s.FogColor = {1, 0.5f, 0.3f, 1};
        s.FogEndDistance = 99;
        s.CameraBackgroundColor = {0.9f, 0.6f, 0.4f, 1};
        s.DirectionalLightRotation = {20, 90, 0};
        s.DirectionalLightShadows = LightShadows::None;
        s.AmbientSkyColor = {0.5f, 0.4f, 0.7f, 1};
        // This entry leaves its flags at their defaults, so choosing it must leave the look as it
        // is.
        GraphicsPresetsSettings plain;
        plain.GraphicPreset = GraphicsPresetsEnum::Preset_1;
        // A second entry for Preset_4 that differs from the first in its fog distance, 1 against
        // 99. It stands last in the list, so reading 1 in a test would mean that the later entry
        // had won.
        GraphicsPresetsSettings shadowed = sunset;
        shadowed.PresetSettings.FogEndDistance = 1;
        config->GraphicsPresets = {sunset, plain, shadowed};
        manager->GraphicsSettingsConfig = AssetRef<GraphicsSettingsConfig>(config);
        manager->MainCamera = camera;
        manager->DirectionalLight = sun;
    }
    GraphicsManager* manager = nullptr;
    Camera* camera = nullptr;
    Light* sun = nullptr;
};

TEST_F(GraphicsManagerTest, PresetsApplyTheirOverriddenGroups) {
    manager->ChangePreset(GraphicsPresetsEnum::Preset_4);
    // This is a reference to the live settings, so it follows later changes; the copy named before
    // keeps the old values for comparison.
    const RenderLook& look = RenderSettings::look();
    EXPECT_EQ(look.fogEndDistance, 99) << "the first listed entry of a preset wins";
    EXPECT_EQ(look.fogColor, (Color{1, 0.5f, 0.3f, 1}));
    EXPECT_EQ(camera->backgroundColor, (Color{0.9f, 0.6f, 0.4f, 1}));
    EXPECT_EQ(sun->shadows, LightShadows::None);
    // The angle is read back from the transform's rotation, so it is compared with a small
    // tolerance.
    EXPECT_NEAR(sun->transform().eulerAngles().y, 90, 1e-3f);
    EXPECT_EQ(look.ambientSkyColor, (Color{0.5f, 0.4f, 0.7f, 1}));

    RenderLook before = look;
    Color background = camera->backgroundColor;
    manager->ChangePreset(GraphicsPresetsEnum::Preset_1);
    EXPECT_EQ(RenderSettings::look().fogEndDistance, before.fogEndDistance)
        << "no override flag: nothing changes";
    EXPECT_EQ(camera->backgroundColor, background);

    LogCapture capture;
    // Preset_3 is not in the config. The request is logged as an error and nothing is applied, so
    // the look from Preset_4 remains.
    manager->ChangePreset(GraphicsPresetsEnum::Preset_3);
    EXPECT_EQ(capture.Count(LogLevel::Error, "No graphics settings found for Preset_3 preset"), 1u);
    EXPECT_EQ(RenderSettings::look().fogColor, before.fogColor) << "the previous look stays";
}

TEST_F(GraphicsManagerTest, AMissingCameraOrLightFailsOnlyItsGroup) {
    // Both references are cleared after SetUp, while the entry still has all four flags set. The
    // camera and light groups each log their own error, and the ambient colour must be applied all
    // the same.
    manager->MainCamera = nullptr;
    manager->DirectionalLight = nullptr;
    LogCapture capture;
    manager->ChangePreset(GraphicsPresetsEnum::Preset_4);
    EXPECT_EQ(capture.Count(LogLevel::Error, "Overriding camera settings failed: No camera specified"), 1u);
    EXPECT_EQ(capture.Count(LogLevel::Error, "Overriding directional light settings failed: No light source"),
              1u);
    EXPECT_EQ(RenderSettings::look().ambientSkyColor, (Color{0.5f, 0.4f, 0.7f, 1}))
        << "later groups still apply";
}

TEST(GraphicsSettingsAssetTest, ShippedPresetsLoadAndDiffer) {
    // This test has no fixture, so it creates an engine of its own before it loads the asset.
    Engine engine{EngineOptions{}};
    AssetRef<GraphicsSettingsConfig> config = LoadAsset<GraphicsSettingsConfig>("settings/graphics_settings");
    ASSERT_TRUE(config);
    // The loop compares neighbours only: two entries next to each other must differ in background,
    // while entries further apart may share one.
    ASSERT_GE(config->GraphicsPresets.size(), 6u);
    for (std::size_t i = 1; i < config->GraphicsPresets.size(); ++i)
        EXPECT_NE(config->GraphicsPresets[i].PresetSettings.CameraBackgroundColor,
                  config->GraphicsPresets[i - 1].PresetSettings.CameraBackgroundColor);
}

}  // namespace
