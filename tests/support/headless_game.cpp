/*
 * Starts an engine on a data folder, loads the first scene and, when asked, adds a driver that
 * plays levels and writes their lines to a string. A failed start leaves its reason in the error
 * text and no driver. Later calls rely on that: without a driver the level count is 0 and playing
 * levels returns false at once.
 */
#include "support/headless_game.h"

#include <climits>

#include "app/autoplay_driver.h"
#include "platform/object/scene_manager.h"
#include "platform/resources/resources.h"

namespace {

// The game's limit: twenty minutes of game time per level.
constexpr int kFramesPerLevel = 60000;

platform::EngineOptions Options(const std::filesystem::path& dataDir, std::uint64_t seed, bool presented) {
    platform::EngineOptions options;
    options.dataDir = dataDir;
    options.seed = seed;
    options.seeded = true;
    options.presented = presented;
    return options;
}

}  // namespace

HeadlessGame::HeadlessGame(const std::filesystem::path& dataDir, std::uint64_t seed, bool autoplay,
                           bool presented)
    : _engine(Options(dataDir, seed, presented)) {
    _error = _engine.startError();
    if (!_error.empty()) return;
    const char* scene = platform::Resources::Exists("scenes/preloader.json") ? "preloader" : "main_scene";
    if (!platform::SceneManager::LoadScene(scene)) {
        _error = std::string("the scene '") + scene + "' does not load";
        return;
    }
    if (!autoplay) return;
    _driver = &platform::SceneManager::PersistentScene()
                   .CreateGameObject("Autoplay")
                   .AddComponent<AutoplayDriver>();
    _driver->Configure(INT_MAX, _lines, nullptr);
}

HeadlessGame::~HeadlessGame() = default;

int HeadlessGame::LevelsPlayed() const {
    return _driver ? _driver->LevelsPlayed() : 0;
}

bool HeadlessGame::LastLevelWon() const {
    const std::string lines = _lines.str();
    // Starting at size - 2 steps over a closing newline. Two one-letter lines (size 4) are
    // searched back from index 2, and the newline at 1 is found. With no earlier newline the whole
    // text is searched.
    const std::size_t last = lines.rfind('\n', lines.size() < 2 ? 0 : lines.size() - 2);
    return lines.find("\"result\":\"win\"", last == std::string::npos ? 0 : last) != std::string::npos;
}

bool HeadlessGame::PlayLevels(int levels) {
    if (!_driver) return false;
    // The target counts on from the levels already played, and the frame limit is pooled: 3 levels
    // share 180000 frames.
    const int target = _driver->LevelsPlayed() + levels;
    return _engine.RunUntil([&] { return _driver->LevelsPlayed() >= target; }, kFramesPerLevel * levels);
}
