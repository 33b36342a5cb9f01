#include "app/game_app.h"

#include <iostream>

#include "app/autoplay_driver.h"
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
// Ten minutes of game time per level at most.
constexpr int kAutoplayFramesPerLevel = 30000;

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

}  // namespace

int RunGame(const LaunchOptions& options) {
    ApplyServiceOverrides(options);
    // The shuffler keeps its clock seed unless the run is seeded, so a seed replays a run.
    if (options.seedGiven) ListShuffler::Seed(options.seed);
    if (!options.debugLevel.empty()) GameManager::SetLaunchDebugLevel(options.debugLevel);
    platform::EngineOptions engineOptions;
    engineOptions.dataDir = options.dataDir;
    engineOptions.resources = options.resources;
    engineOptions.seed = options.seed;
    engineOptions.headless = true;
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
    if (!options.headless) platform::Debug::Log("No window is available yet; running headless");
    const char* scene = FirstScene();
    if (!platform::SceneManager::LoadScene(scene)) return 1;
    if (!options.autoplay) {
        engine.RunFrames(options.frames >= 0 ? options.frames : kDefaultFrames);
        return 0;
    }
    platform::GameObject& driverObject =
        platform::SceneManager::PersistentScene().CreateGameObject("Autoplay");
    auto& driver = driverObject.AddComponent<AutoplayDriver>();
    driver.Configure(options.levels, options.seed, std::cout);
    int maxFrames = options.frames >= 0 ? options.frames : kAutoplayFramesPerLevel * options.levels;
    engine.RunUntil([&] { return driver.Finished(); }, maxFrames);
    if (driver.LevelsPlayed() < options.levels) {
        platform::Debug::LogError("Autoplay played " + std::to_string(driver.LevelsPlayed()) + " of " +
                                  std::to_string(options.levels) + " levels");
        return 1;
    }
    return 0;
}
