// The reward windows on the shipped main scene and control cohort: opening and closing the daily
// rewards, the ads chest, the prize machine and the customise window (the time of one open-and-close,
// first frame included), and the heap allocations per frame while the daily countdown runs, while the
// chest, prize machine and customise windows animate and while the customise window's random
// purchase blinks (target 0), beside the main screen's own frames as the baseline. The scene is
// measured once its first ads are loaded; VANTOR_TRACE_ALLOCATIONS=N prints where counted frames
// allocate.
#include <memory>

#include <benchmark/benchmark.h>

#include "ads/mopub_ads_manager.h"
#include "core/common_game_config.h"
#include "core/game_manager.h"
#include "core/levels_preset.h"
#include "core/specific_configuration_profile.h"
#include "gui/gui_controller.h"
#include "main_scene_setup.h"
#include "platform/app/engine.h"
#include "platform/log/debug.h"
#include "platform/object/scene_manager.h"
#include "platform/reflect/json_codec.h"
#include "platform/resources/resources.h"
#include "platform/sdk/ad_network.h"
#include "rewards/ads_chests_window_controller.h"
#include "rewards/customize_window_controller.h"
#include "rewards/prize_machine_window_controller.h"
#include "services/ombrix_ab_test_manager.h"
#include "support/allocation_counter.h"

namespace {

// The stand-in ad network answers the scene's first requests after a real-time latency; those
// answers (the loaded notifications and their log lines) belong to the start, not to a window.
bool FirstAdsAnswered() {
    const MopubAdsManager* ads = platform::FindObjectOfType<MopubAdsManager>();
    if (!ads) return true;
    const bool banner =
        !ads->ShowBanner || platform::AdNetwork::IsLoaded(platform::AdKind::Banner, ads->GetBannerAdUnit());
    return ads->InterstitialReady() && ads->RewardedReady() && banner;
}

// The main scene on a fresh engine, run to its main screen with its first ads loaded; null when it
// did not start.
class RewardScene {
public:
    RewardScene() {
        constexpr int kMostFrames = 5000;
        for (int frame = 0; frame < kMostFrames && !FirstAdsAnswered(); ++frame) engine.Frame();
    }
    GameManager* manager() const { return GameManager::Instance(); }
    GuiController* gui() const { return manager() ? manager()->Gui.As<GuiController>() : nullptr; }

    platform::Engine engine;
    ControlMainScene mainScene{engine};
};

AdsChestsWindowController* ChestWindow() {
    return platform::FindObjectOfType<AdsChestsWindowController>();
}

void BM_OpenDailies(benchmark::State& state) {
    RewardScene scene;
    GuiController* gui = scene.gui();
    if (!gui) return state.SkipWithError("the main scene has no GUI");
    for (auto _ : state) {
        gui->InitializeDailies(scene.manager()->DailyRewards);
        gui->ShowHideDailies(true);
        scene.engine.Frame();
        gui->ShowHideDailies(false);
    }
}
BENCHMARK(BM_OpenDailies)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_OpenAdsChest(benchmark::State& state) {
    RewardScene scene;
    AdsChestsWindowController* window = ChestWindow();
    if (!window) return state.SkipWithError("the main scene has no ads chest window");
    for (auto _ : state) {
        window->Show();
        scene.engine.Frame();
        state.PauseTiming();
        window->StopAllRoutines();
        window->ShowHide(false);
        scene.engine.RunFrames(11);  // back to rest, so the next opening plays again
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAdsChest)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_OpenPrizeMachine(benchmark::State& state) {
    RewardScene scene;
    auto* window = platform::FindObjectOfType<PrizeMachineWindowController>();
    if (!window) return state.SkipWithError("the main scene has no prize machine window");
    for (auto _ : state) {
        window->Show();
        scene.engine.Frame();
        state.PauseTiming();
        window->ShowHide(false);
        scene.engine.RunFrames(11);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenPrizeMachine)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Allocations per frame of `framesPerRun` frames after `setUp`.
template <class SetUp>
void CountFrameAllocations(benchmark::State& state, RewardScene& scene, SetUp setUp, int framesPerRun = 120) {
    long long counted = 0;
    long long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        setUp();
        scene.engine.RunFrames(2);
        state.ResumeTiming();
        const long long before = heap::allocations.load();
        const heap::AllocationTrace trace;
        scene.engine.RunFrames(framesPerRun);
        counted += heap::allocations.load() - before;
        frames += framesPerRun;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(counted) / static_cast<double>(frames);
}

void BM_DailyCountdownFrames(benchmark::State& state) {
    RewardScene scene;
    GuiController* gui = scene.gui();
    if (!gui) return state.SkipWithError("the main scene has no GUI");
    // A claim just made: the window counts down.
    scene.manager()->LastDailyReward = LocalNow();
    CountFrameAllocations(state, scene, [&] {
        gui->InitializeDailies(scene.manager()->DailyRewards);
        gui->ShowHideDailies(true);
    });
}
BENCHMARK(BM_DailyCountdownFrames)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AdsChestWindowFrames(benchmark::State& state) {
    RewardScene scene;
    AdsChestsWindowController* window = ChestWindow();
    if (!window) return state.SkipWithError("the main scene has no ads chest window");
    CountFrameAllocations(state, scene, [&] {
        window->StopAllRoutines();
        window->ShowHide(false);
        scene.engine.RunFrames(12);
        window->Show();
    });
}
BENCHMARK(BM_AdsChestWindowFrames)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PrizeMachineWindowFrames(benchmark::State& state) {
    RewardScene scene;
    auto* window = platform::FindObjectOfType<PrizeMachineWindowController>();
    if (!window) return state.SkipWithError("the main scene has no prize machine window");
    CountFrameAllocations(state, scene, [&] {
        window->ShowHide(false);
        scene.engine.RunFrames(12);
        window->Show();
    });
}
BENCHMARK(BM_PrizeMachineWindowFrames)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenCustomize(benchmark::State& state) {
    RewardScene scene;
    GuiController* gui = scene.gui();
    if (!gui) return state.SkipWithError("the main scene has no GUI");
    for (auto _ : state) {
        gui->ShowHideSkins(true);
        scene.engine.Frame();
        state.PauseTiming();
        gui->ShowHideSkins(false);
        scene.engine.RunFrames(11);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenCustomize)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The open window at rest: its pop-in, the pages' snap and the new-colour button's pulse.
void BM_CustomizeWindowFrames(benchmark::State& state) {
    RewardScene scene;
    GuiController* gui = scene.gui();
    if (!gui) return state.SkipWithError("the main scene has no GUI");
    CountFrameAllocations(state, scene, [&] {
        gui->ShowHideSkins(false);
        scene.engine.RunFrames(12);
        gui->ShowHideSkins(true);
    });
}
BENCHMARK(BM_CustomizeWindowFrames)->Unit(benchmark::kMillisecond)->Iterations(5);

// A random purchase on a page of nine locked skins: the selector's nineteen blinks, up to the
// winner's triple blink (the car and preview it then builds are counted apart, in the opening).
void BM_CustomizeSelectorFrames(benchmark::State& state) {
    RewardScene scene;
    GuiController* gui = scene.gui();
    auto* window = platform::FindObjectOfType<CustomizeWindowController>();
    if (!gui || !window) return state.SkipWithError("the main scene has no customise window");
    auto buy = [&] {
        gui->ShowHideSkins(false);
        scene.manager()->UnlockedSkins = {10};
        scene.manager()->CoinsCount = 100000;
        scene.engine.RunFrames(12);
        gui->ShowHideSkins(true);
        scene.engine.RunFrames(15);
        window->UnlockRandomSkin();
    };
    // One whole purchase first: the selector's sounds load on their first play.
    buy();
    scene.engine.RunFrames(150);
    constexpr int kSelectorFrames = 90;
    CountFrameAllocations(state, scene, buy, kSelectorFrames);
}
BENCHMARK(BM_CustomizeSelectorFrames)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same frames on the main screen with no reward window open: the scene's own share.
void BM_MainScreenFrames(benchmark::State& state) {
    RewardScene scene;
    CountFrameAllocations(state, scene, [] {});
}
BENCHMARK(BM_MainScreenFrames)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
