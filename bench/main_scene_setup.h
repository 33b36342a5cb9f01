// Benchmarks on the shipped main scene: loads it with the control cohort's presets on the given
// engine and runs it to its main screen, with the log kept off stderr; the destructor undoes both.
#pragma once

#include <memory>

#include "core/common_game_config.h"
#include "core/levels_preset.h"
#include "core/specific_configuration_profile.h"
#include "platform/app/engine.h"
#include "platform/log/debug.h"
#include "platform/object/scene_manager.h"
#include "platform/reflect/json_codec.h"
#include "platform/resources/resources.h"
#include "services/ombrix_ab_test_manager.h"

class ControlMainScene {
public:
    // `frames`: how many frames it runs the loaded scene for (a caller that times the first frame
    // runs them itself).
    explicit ControlMainScene(platform::Engine& engine, int frames = 10) {
        platform::Resources::SetRoot(platform::Resources::FindRoot().root);
        auto cohort = std::make_shared<CohortData>();
        cohort->CohortName = "control";
        cohort->MainPreset = platform::LoadAsset<CommonGameConfig>("config/main_control");
        cohort->SpecificPreset = platform::LoadAsset<SpecificConfigurationProfile>("config/specific_control");
        cohort->LevelsPreset = platform::LoadAsset<LevelsPreset>("config/levels_control");
        ActiveCohort() = cohort;
        platform::Debug::SetStderrEnabled(false);
        platform::SceneManager::LoadScene("main_scene");
        engine.RunFrames(frames);
    }
    ~ControlMainScene() {
        platform::Debug::SetStderrEnabled(true);
        ActiveCohort().reset();
    }
    ControlMainScene(const ControlMainScene&) = delete;
    ControlMainScene& operator=(const ControlMainScene&) = delete;
};
