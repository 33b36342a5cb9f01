#include "app/game_app.h"

#include "core/game_manager.h"
#include "core/list_shuffler.h"
#include "platform/app/engine.h"
#include "platform/sdk/ad_network.h"
#include "platform/sdk/sdk_overrides.h"
#include "platform/log/debug.h"
#include "platform/object/scene_manager.h"
#include "platform/resources/resources.h"

namespace {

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
    if (!options.headless) platform::Debug::Log("No window is available yet; running headless");
    const char* scene = FirstScene();
    if (platform::Resources::Exists(std::string("scenes/") + scene + ".json")) platform::SceneManager::LoadScene(scene);
    int frames = options.frames >= 0 ? options.frames : 600;
    engine.RunFrames(frames);
    return 0;
}
