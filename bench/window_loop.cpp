// The window's frame loop on the shipped game: a hidden 540 x 960 window with the GL renderer, the
// control cohort's first level in play with 16 bots driving and the game screen up, one fixed step
// a frame. Each iteration is one frame as the window runs it: events, the engine's frame
// (simulation, UI, draw submission) and the buffer swap, which waits for Mesa's rasteriser. Reports
// the heap allocations per frame in steady play (target 0), the engine frame alone (wall time, and
// the CPU time of this thread: our own work), the draw submission within it and the draw calls, the
// first frame (the slowest of the main screen's first frames: the one that builds the shared meshes
// and the glyph atlas) and the process's peak resident memory. The benchmark's own time is the whole frame,
// the rasteriser's work included. The game is made once for the process: every repetition goes on with the
// same round, so repetitions measure alike (a game made afresh per repetition could fail in one and not in
// another, which Google Benchmark's statistics cannot take). Needs a display: run it under
// scripts/with-display.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>

#include <sys/resource.h>

#include "core/game_manager.h"
#include "main_scene_setup.h"
#include "platform/object/game_object.h"
#include "platform/render/game_window.h"
#include "platform/render/gl_renderer.h"
#include "platform/resources/resources.h"
#include "round/safe_zones_controller.h"
#include "support/allocation_counter.h"

namespace {

// CPU time of this thread: the engine's own work, without the rasteriser's threads it waits on.
double ThreadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

struct WindowedGame {
    WindowedGame() {
        platform::WindowOptions options;
        options.hidden = true;
        window = platform::GameWindow::Open(options);
        if (!window) return;
        platform::EngineOptions engineOptions;
        engineOptions.headless = false;
        engineOptions.steppedClock = true;
        engine = std::make_unique<platform::Engine>(engineOptions);
        window->UpdateViewport();
        renderer = std::make_unique<platform::GlRenderer>(*window);
        if (!renderer->Init(platform::Resources::FindRoot().root.string())) return;
        engine->SetPresenter(renderer.get());
        scene = std::make_unique<ControlMainScene>(*engine, 0);
        // The main screen's first frames: one reads the scene, the next activates it, the first
        // drawn one builds the shared meshes and the glyph atlas. The slowest is the first frame.
        for (int i = 0; i < 10; ++i) {
            const auto started = std::chrono::steady_clock::now();
            Frame();
            firstFrameMilliseconds =
                std::max(firstFrameMilliseconds,
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                             .count());
        }
    }
    ~WindowedGame() {
        scene.reset();
        if (engine) engine->SetPresenter(nullptr);
        renderer.reset();
        engine.reset();
        window.reset();
    }
    void Frame() {
        window->PumpEvents(*engine);
        engine->Frame();
        window->SwapBuffers();
    }

    std::unique_ptr<platform::GameWindow> window;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<platform::GlRenderer> renderer;
    std::unique_ptr<ControlMainScene> scene;
    double firstFrameMilliseconds = 0;
};

constexpr int kBots = 16;

// Spawn points on a ring around the arena's own, up to `count` in all, so the round has that many bots.
void AddSpawnPoints(SafeZonesController& zones, int count) {
    const int extra = count - static_cast<int>(zones.SpawnPoints.size());
    platform::Scene& scene = zones.gameObject().scene();
    for (int i = 0; i < extra; ++i) {
        const float angle = (static_cast<float>(i) + 0.3f) * 6.2831853f / static_cast<float>(extra);
        platform::GameObject& point = scene.CreateGameObject("BenchSpawn");
        point.transform().SetPosition({20 * std::sin(angle), 0.6f, 20 * std::cos(angle)});
        point.transform().SetEulerAngles({0, angle * 57.29578f, 0});
        zones.SpawnPoints.emplace_back(&point.transform());
    }
}

double PeakResidentMebibytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kibibytes on Linux
}

// The round every repetition measures: 16 bots in play, warmed up once.
struct WarmRound {
    WarmRound() {
        game = std::make_unique<WindowedGame>();
        GameManager* manager = game->scene ? GameManager::Instance() : nullptr;
        if (!manager) return;
        // The main screen shows the first level already loaded: it gets its extra spawn points
        // before the round starts and spawns the bots.
        platform::GameObject* level = manager->CurrentLevelGO.get();
        zones = level ? level->GetComponentInChildren<SafeZonesController>() : nullptr;
        if (zones) AddSpawnPoints(*zones, kBots);
        manager->StartGame();
        // One zone cycle that outlasts the measurement, so the round stays in play.
        if (zones) zones->SafeZoneTimer = 1e6f;
        // Twenty seconds of play: the bots have driven, collided and respawned, every effect and
        // window has been used once and every pool has grown to its size.
        for (int i = 0; i < 1200; ++i) game->Frame();
        ready = true;
    }

    std::unique_ptr<WindowedGame> game;
    SafeZonesController* zones = nullptr;
    bool ready = false;
};

std::unique_ptr<WarmRound> warmRound;

void BM_WindowFrame_LevelInPlay(benchmark::State& state) {
    if (!warmRound) warmRound = std::make_unique<WarmRound>();
    if (!warmRound->ready) {
        state.SkipWithError("no window and renderer here (run under scripts/with-display)");
        return;
    }
    WindowedGame& game = *warmRound->game;
    SafeZonesController* zones = warmRound->zones;
    long long allocations = 0;
    double ownMilliseconds = 0, ownCpuMilliseconds = 0, submitMilliseconds = 0;
    int mostDrawCalls = 0;
    const heap::AllocationTrace trace;
    for (auto _ : state) {
        const long long before = heap::allocations.load();
        game.window->PumpEvents(*game.engine);
        const auto started = std::chrono::steady_clock::now();
        const double cpuStarted = ThreadCpuMilliseconds();
        game.engine->Frame();
        ownCpuMilliseconds += ThreadCpuMilliseconds() - cpuStarted;
        ownMilliseconds +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        game.window->SwapBuffers();
        allocations += heap::allocations.load() - before;
        submitMilliseconds += game.renderer->figures().submitMilliseconds;
        mostDrawCalls = std::max(mostDrawCalls, game.renderer->figures().drawCalls);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["own_ms"] = ownMilliseconds / frames;
    state.counters["own_cpu_ms"] = ownCpuMilliseconds / frames;
    state.counters["submit_ms"] = submitMilliseconds / frames;
    state.counters["draw_calls"] = mostDrawCalls;
    state.counters["bots"] = zones ? static_cast<double>(zones->Bots.size()) : 0;
    state.counters["first_frame_ms"] = warmRound->game->firstFrameMilliseconds;
    state.counters["peak_mib"] = PeakResidentMebibytes();
}

}  // namespace

BENCHMARK(BM_WindowFrame_LevelInPlay)->Unit(benchmark::kMillisecond)->Iterations(300);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    // The game goes before the process's statics do.
    warmRound.reset();
    benchmark::Shutdown();
    return 0;
}
