// One headless frame of the game scene's screens: the GUI controller with every panel, window,
// group, button, text and switch of the shipped scene, the fades and the game manager (no car,
// no level content), on the main screen. Idle: nothing changes on screen. Animating: one panel
// (the praise word) plays its animation all the time. Each reports heap allocations per frame,
// counted by the global operator new below.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include <nlohmann/json.hpp>

#include "core/common_game_config.h"
#include "core/game_manager.h"
#include "core/levels_preset.h"
#include "core/specific_configuration_profile.h"
#include "gui/gui_controller.h"
#include "gui/score_controller.h"
#include "platform/anim/animator.h"
#include "platform/app/engine.h"
#include "platform/log/debug.h"
#include "platform/object/scene_manager.h"
#include "platform/reflect/template.h"
#include "platform/resources/resources.h"
#include "services/ombrix_ab_test_manager.h"
#include "support/allocation_counter.h"

namespace {

// The scene's screens and managers, without the car, the ads network and the garage.
class Screens {
public:
    Screens() {
        platform::Debug::SetStderrEnabled(false);
        platform::Resources::SetRoot(platform::Resources::FindRoot().root);
        auto cohort = std::make_shared<CohortData>();
        cohort->MainPreset = platform::AssetRef<CommonGameConfig>(std::make_shared<CommonGameConfig>());
        cohort->MainPreset->GameCurrency = CurrencyTypeEnum::CoinsAndKeys;
        cohort->MainPreset->GameProgressIndicator = ProgressTypeEnum::ProgressBar;
        cohort->SpecificPreset = platform::AssetRef<SpecificConfigurationProfile>(
            std::make_shared<SpecificConfigurationProfile>());
        cohort->LevelsPreset = platform::AssetRef<LevelsPreset>(std::make_shared<LevelsPreset>());
        nlohmann::json level = {{"name", "Level"}, {"components", {{{"type", "LevelController"}}}}};
        cohort->LevelsPreset->NonResourcesLevels.emplace_back(
            std::make_shared<const platform::Template>("bench/level", level));
        ActiveCohort() = cohort;

        const nlohmann::json* scene = platform::Resources::LoadJson("scenes/main_scene.json");
        if (!scene) return;
        nlohmann::json screens = {{"name", "main_scene"}, {"objects", nlohmann::json::array()}};
        for (const nlohmann::json& object : (*scene)["objects"]) {
            const std::string name = object.value("name", "");
            if (name == "GameManager" || name == "Gui" || name == "FullScreen")
                screens["objects"].push_back(object);
        }
        platform::InstantiateScene(screens, "scenes/main_scene", platform::SceneManager::GetActiveScene());
        engine.RunFrames(120);
        if (GameManager* game = GameManager::Instance()) gui = game->Gui.As<GuiController>();
    }
    ~Screens() {
        ActiveCohort().reset();
        platform::Debug::SetStderrEnabled(true);
    }

    platform::Engine engine{platform::EngineOptions{}};
    GuiController* gui = nullptr;
};

void ReportAllocations(benchmark::State& state, long long before) {
    state.counters["allocs_per_frame"] =
        static_cast<double>(heap::allocations.load() - before) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

void BM_GuiFrame_Idle(benchmark::State& state) {
    Screens screens;
    if (!screens.gui) {
        state.SkipWithError("the scene has no GUI");
        return;
    }
    const long long before = heap::allocations.load();
    for (auto _ : state) screens.engine.Frame();
    ReportAllocations(state, before);
}

void BM_GuiFrame_OneAnimating(benchmark::State& state) {
    Screens screens;
    if (!screens.gui) {
        state.SkipWithError("the scene has no GUI");
        return;
    }
    platform::Animator* praise = screens.gui->_ScoreController->PraiseAnim.get();
    const long long before = heap::allocations.load();
    for (auto _ : state) {
        if (praise->GetCurrentAnimatorStateInfo(0).IsName(ScoreController::PRAISE_IDLE_STATE))
            praise->Play(ScoreController::PRAISE_SHOW_STATE);
        screens.engine.Frame();
    }
    ReportAllocations(state, before);
}

}  // namespace

BENCHMARK(BM_GuiFrame_Idle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GuiFrame_OneAnimating)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
