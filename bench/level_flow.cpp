// The level loop: a full level transition (NextLevel destroys the old level, instantiates the next
// one, resets the player and refreshes the GUI, then the frame that frees the old level), with the
// shipped main scene, control cohort and levels.
#include <memory>

#include <benchmark/benchmark.h>

#include "core/common_game_config.h"
#include "core/game_manager.h"
#include "core/levels_preset.h"
#include "core/specific_configuration_profile.h"
#include "platform/app/engine.h"
#include "platform/log/debug.h"
#include "platform/object/scene_manager.h"
#include "platform/reflect/json_codec.h"
#include "platform/resources/resources.h"
#include "services/ombrix_ab_test_manager.h"

namespace {

void BM_NextLevelTransition(benchmark::State& state) {
    platform::Engine engine;
    platform::Resources::SetRoot(VANTOR_SOURCE_DIR "/resources");
    auto cohort = std::make_shared<CohortData>();
    cohort->CohortName = "control";
    cohort->MainPreset = platform::LoadAsset<CommonGameConfig>("config/main_control");
    cohort->SpecificPreset = platform::LoadAsset<SpecificConfigurationProfile>("config/specific_control");
    cohort->LevelsPreset = platform::LoadAsset<LevelsPreset>("config/levels_control");
    OmbrixAbTestManager::ActiveCohort() = cohort;
    platform::Debug::SetStderrEnabled(false);
    platform::SceneManager::LoadScene("main_scene");
    engine.RunFrames(10);
    GameManager* gameManager = GameManager::Instance();
    if (!gameManager) {
        state.SkipWithError("the main scene has no game manager");
        return;
    }
    for (auto _ : state) {
        gameManager->NextLevel(false, false, false);
        engine.Frame();
    }
    platform::Debug::SetStderrEnabled(true);
    OmbrixAbTestManager::ActiveCohort().reset();
}
BENCHMARK(BM_NextLevelTransition)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
