#include "app/game_app.h"

#include "platform/app/engine.h"
#include "platform/log/debug.h"
#include "platform/object/scene_manager.h"
#include "platform/resources/resources.h"

namespace {

// The loader scene when the bundle has one, else the game scene.
const char* FirstScene() {
    if (platform::Resources::Exists("scenes/preloader.json")) return "preloader";
    return "main_scene";
}

}  // namespace

int RunGame(const LaunchOptions& options) {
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
