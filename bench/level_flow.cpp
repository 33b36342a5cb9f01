// The level loop: a full level transition (NextLevel destroys the old level, instantiates the next
// one, resets the player and refreshes the GUI, then the frame that frees the old level), with the
// shipped main scene, control cohort and levels.
#include <benchmark/benchmark.h>

#include "core/game_manager.h"
#include "main_scene_setup.h"
#include "platform/app/engine.h"

namespace {

void BM_NextLevelTransition(benchmark::State& state) {
    platform::Engine engine;
    ControlMainScene scene(engine);
    GameManager* gameManager = GameManager::Instance();
    if (!gameManager) {
        state.SkipWithError("the main scene has no game manager");
        return;
    }
    for (auto _ : state) {
        gameManager->NextLevel(false, false, false);
        engine.Frame();
    }
}
BENCHMARK(BM_NextLevelTransition)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
