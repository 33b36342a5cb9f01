// The battle round's figures on the shipped main scene and arenas: one frame (one fixed step:
// physics, wheels, bot driving, round logic, markers, particles) of an open arena with 32 and 128
// bots, with the heap allocations a warm step makes (target 0); a headless 16-bot level played by
// the autoplay, as a multiple of real time and in bot-seconds per CPU-second; and a level load
// with its baked nav mesh.
#include <ctime>
#include <memory>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "app/autoplay_driver.h"
#include "core/common_game_config.h"
#include "core/game_manager.h"
#include "core/levels_preset.h"
#include "core/specific_configuration_profile.h"
#include "platform/app/engine.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/object/scene_manager.h"
#include "platform/physics/nav_mesh_surface.h"
#include "platform/reflect/json_codec.h"
#include "platform/resources/resources.h"
#include "round/safe_zones_controller.h"
#include "services/ombrix_ab_test_manager.h"
#include "support/allocation_counter.h"
#include "vehicles/ai_car_controller.h"

namespace {

double CpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// The main scene with the control cohort, its level list replaced by `levels`.
class RoundScene {
public:
    explicit RoundScene(std::vector<std::string> levels) {
        platform::Resources::SetRoot(platform::Resources::FindRoot().root);
        auto cohort = std::make_shared<CohortData>();
        cohort->CohortName = "control";
        cohort->MainPreset = platform::LoadAsset<CommonGameConfig>("config/main_control");
        cohort->SpecificPreset = platform::LoadAsset<SpecificConfigurationProfile>("config/specific_control");
        auto list = std::make_shared<LevelsPreset>();
        list->UseResourcesLoading = true;
        list->Levels = std::move(levels);
        cohort->LevelsPreset = list;
        ActiveCohort() = cohort;
        platform::Debug::SetStderrEnabled(false);
        platform::SceneManager::LoadScene("main_scene");
        engine.RunFrames(10);
    }
    ~RoundScene() {
        platform::Debug::SetStderrEnabled(true);
        ActiveCohort().reset();
    }
    GameManager* gameManager() const { return GameManager::Instance(); }
    SafeZonesController* zones() const {
        platform::GameObject* level = gameManager() ? gameManager()->CurrentLevelGO.get() : nullptr;
        return level ? level->GetComponentInChildren<SafeZonesController>() : nullptr;
    }

    platform::Engine engine;
};

// Spawn points for `bots` bots in rows across the open field, and one cycle long enough to outlast
// the measurement.
void PrepareCrowd(SafeZonesController& zones, int bots) {
    platform::GameObject& root = zones.gameObject();
    zones.SpawnPoints.clear();
    for (int i = 0; i < bots; ++i) {
        platform::GameObject& point = root.scene().CreateGameObject("BenchSpawn");
        point.transform().SetParent(&root.transform());
        point.transform().SetPosition({-60.0f + 8.0f * (i % 16), 0.6f, -40.0f + 8.0f * (i / 16)});
        zones.SpawnPoints.emplace_back(&point.transform());
    }
    zones.SafeZoneTimer = 1e6f;
}

void BM_RoundFixedStep(benchmark::State& state) {
    RoundScene scene({"levels/open_field"});
    SafeZonesController* zones = scene.zones();
    if (!zones) {
        state.SkipWithError("the open field has no zone controller");
        return;
    }
    PrepareCrowd(*zones, static_cast<int>(state.range(0)));
    scene.gameManager()->StartGame();
    scene.engine.RunFrames(1200);  // 20 s: the bots have reached the zone and every pool has grown
    long long allocations = 0;
    long long steps = 0;
    const heap::AllocationTrace trace;
    for (auto _ : state) {
        const long long before = heap::allocations.load();
        scene.engine.Frame();
        allocations += heap::allocations.load() - before;
        ++steps;
    }
    state.counters["bots"] = static_cast<double>(zones->Bots.size());
    state.counters["allocsPerStep"] = static_cast<double>(allocations) / static_cast<double>(steps);
}
BENCHMARK(BM_RoundFixedStep)
    ->Arg(32)
    ->Arg(128)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Whole levels of the 16-bot open field played by the autoplay, as the headless binary plays them.
void BM_HeadlessLevel16(benchmark::State& state) {
    double gameSeconds = 0;
    double botSeconds = 0;
    double cpuSeconds = 0;
    double wallSeconds = 0;
    for (auto _ : state) {
        RoundScene scene({"levels/open_field"});
        std::ostringstream lines;
        platform::GameObject& driverObject =
            platform::SceneManager::PersistentScene().CreateGameObject("Autoplay");
        auto& driver = driverObject.AddComponent<AutoplayDriver>();
        driver.Configure(1, lines, nullptr);
        const double startGame = platform::Time::time();
        const double startCpu = CpuSeconds();
        const auto startWall = std::chrono::steady_clock::now();
        double bots = 0;
        scene.engine.RunUntil(
            [&] {
                if (SafeZonesController* zones = scene.zones()) {
                    for (const auto& bot : zones->Bots) bots += bot && !bot->IsDestroyed ? 1 : 0;
                }
                return driver.Finished();
            },
            60000);
        cpuSeconds += CpuSeconds() - startCpu;
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - startWall).count();
        gameSeconds += platform::Time::time() - startGame;
        botSeconds += bots * platform::Time::fixedDeltaTime();
    }
    state.counters["xRealTime"] = gameSeconds / wallSeconds;
    state.counters["botSecondsPerCpuSecond"] = botSeconds / cpuSeconds;
    state.counters["gameSeconds"] = gameSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HeadlessLevel16)->Unit(benchmark::kMillisecond)->Iterations(3);

// A level transition onto each arena in turn: build, nav mesh from its baked file, player reset.
void BM_ArenaLoad(benchmark::State& state) {
    RoundScene scene({"levels/island_ring", "levels/stepped_plateau", "levels/city_block",
                      "levels/narrow_bridge", "levels/open_field"});
    GameManager* gameManager = scene.gameManager();
    int loads = 0;
    int fromFile = 0;
    for (auto _ : state) {
        gameManager->NextLevel(false, false, false);
        gameManager->CurrentLevel += 1;
        scene.engine.Frame();  // Start: the nav mesh is loaded
        platform::GameObject* level = gameManager->CurrentLevelGO.get();
        auto* surface = level ? level->GetComponent<platform::NavMeshSurface>() : nullptr;
        ++loads;
        fromFile += surface && surface->loadedFromFile() ? 1 : 0;
    }
    // Every load should take its nav mesh from the baked file (1.0).
    state.counters["navFromFile"] = loads > 0 ? static_cast<double>(fromFile) / loads : 0.0;
}
BENCHMARK(BM_ArenaLoad)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
