#include "app/game_app.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <random>

#include "app/autoplay_driver.h"
#include "app/window_session.h"
#include "core/game_manager.h"
#include "core/list_shuffler.h"
#include "platform/app/engine.h"
#include "platform/log/debug.h"
#include "platform/object/scene_manager.h"
#include "platform/reflect/template.h"
#include "platform/resources/resources.h"
#include "platform/sdk/ad_network.h"
#include "platform/sdk/sdk_overrides.h"

namespace {

constexpr int kDefaultFrames = 600;
// Twenty minutes of game time per level at most.
constexpr int kAutoplayFramesPerLevel = 60000;

// The loader scene when the bundle has one, else the game scene.
const char* FirstScene() {
    if (platform::Resources::Exists("scenes/preloader.json")) return "preloader";
    return "main_scene";
}

void ApplyServiceOverrides(const LaunchOptions& options) {
    platform::AdsLaunchOverrides ads;
    if (options.adsFill) ads.fillRate = *options.adsFill;
    if (options.adsLatency) ads.latencySeconds = *options.adsLatency;
    platform::AdNetwork::SetLaunchOverrides(ads);
    platform::SdkOverrides services;
    services.remoteCohort = options.remoteCohort;
    if (options.remoteDelay) services.remoteDelaySeconds = *options.remoteDelay;
    services.language = options.language;
    services.consent = options.consent;
    platform::SetSdkOverrides(std::move(services));
}

// Runs frames (in the window when there is one) until `done` holds, maxFrames pass (negative: no
// limit) or the window closes. Returns whether `done` held.
bool RunFrames(platform::Engine& engine, WindowSession* window, int maxFrames,
               const std::function<bool()>& done) {
    for (int frame = 0; maxFrames < 0 || frame < maxFrames; ++frame) {
        if (!window)
            engine.Frame();
        else if (!window->Frame(engine, frame + 1 == maxFrames))
            return done && done();
        if (done && done()) return true;
    }
    return done && done();
}

// A level list in which no entry loads cannot be played: the run stops instead of waiting forever.
bool NoLevelLoads() {
    GameManager* gameManager = GameManager::Instance();
    return gameManager && gameManager->NoLevelLoads();
}

// A run without --seed draws from the device's entropy, so installs and runs differ; a given seed
// replays a run exactly.
std::uint64_t RunSeed(const LaunchOptions& options) {
    if (options.seedGiven) return options.seed;
    std::random_device device;
    return (std::uint64_t{device()} << 32) ^ device();
}

int StopForNoLevel() {
    platform::Debug::LogError("No entry of the level list loads; stopping");
    return 1;
}

}  // namespace

int RunGame(const LaunchOptions& options) {
    ApplyServiceOverrides(options);
    // The shuffler keeps its clock seed unless the run is seeded, so a seed replays a run.
    if (options.seedGiven) ListShuffler::Seed(options.seed);
    platform::EngineOptions engineOptions;
    engineOptions.dataDir = options.dataDir;
    engineOptions.resources = options.resources;
    engineOptions.seed = RunSeed(options);
    engineOptions.seeded = options.seedGiven;
    engineOptions.wallClockOffset = options.clockOffsetSeconds;
    std::unique_ptr<WindowSession> window = WindowSession::Open(options);
    if (!window && !options.screenshot.empty()) {
        platform::Debug::LogError("--screenshot needs a window, and none could be opened");
        return 1;
    }
    engineOptions.headless = !window;
    // Scripted screenshots advance one fixed step a frame, so frame N shows the same every run.
    engineOptions.steppedClock = !options.screenshot.empty();
    platform::Engine engine(engineOptions);
    if (!engine.startError().empty()) {
        platform::Debug::LogError("Not starting: " + engine.startError());
        return 1;
    }
    // A designer's level that is not there is a mistake to report, not a reason to play the list.
    if (!options.debugLevel.empty() && !platform::Template::Load(options.debugLevel)) {
        platform::Debug::LogError("--debug-level: there is no level template '" + options.debugLevel +
                                  "' in the resources; nothing was played");
        return 2;
    }
    // Part of this engine's run state, so it is set once the engine runs.
    if (!options.debugLevel.empty()) GameManager::SetLaunchDebugLevel(options.debugLevel);
    if (window && !window->Attach(engine, platform::Resources::Root())) {
        if (!options.screenshot.empty()) return 1;
        window.reset();
    }
    const char* scene = FirstScene();
    if (!platform::SceneManager::LoadScene(scene)) return 1;
    if (window) window->Script(options);
    if (!options.autoplay) {
        int frames = options.frames >= 0 ? options.frames : (window ? -1 : kDefaultFrames);
        RunFrames(engine, window.get(), frames, NoLevelLoads);
        if (NoLevelLoads()) return StopForNoLevel();
        return window && !window->screenshotWritten() ? 1 : 0;
    }
    platform::GameObject& driverObject =
        platform::SceneManager::PersistentScene().CreateGameObject("Autoplay");
    auto& driver = driverObject.AddComponent<AutoplayDriver>();
    std::ofstream report;
    if (!options.report.empty()) {
        report.open(options.report, std::ios::trunc);
        if (!report) {
            platform::Debug::LogError("--report: cannot write '" + options.report.string() + "'");
            return 1;
        }
    }
    driver.Configure(options.levels, std::cout, report.is_open() ? &report : nullptr);
    int maxFrames = options.frames >= 0 ? options.frames : kAutoplayFramesPerLevel * options.levels;
    RunFrames(engine, window.get(), maxFrames, [&] { return driver.Finished() || NoLevelLoads(); });
    if (NoLevelLoads()) return StopForNoLevel();
    if (driver.LevelsPlayed() < options.levels) {
        platform::Debug::LogError("Autoplay played " + std::to_string(driver.LevelsPlayed()) + " of " +
                                  std::to_string(options.levels) + " levels");
        return 1;
    }
    return 0;
}
