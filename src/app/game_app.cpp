#include "app/game_app.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <random>

#include "app/autoplay_driver.h"
#include "app/session_recording.h"
#include "app/window_session.h"
#include "core/game_manager.h"
#include "lab/autoplay_profile.h"
#include "platform/app/engine.h"
#include "platform/audio/audio_mixer.h"
#include "platform/log/debug.h"
#include "platform/object/scene_manager.h"
#include "platform/reflect/template.h"
#include "platform/resources/resources.h"
#include "platform/sdk/ad_network.h"
#include "platform/sdk/sdk_overrides.h"
#include "platform/time/time.h"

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
// limit) or the window stops (closed, or its scripted screenshot taken). While `unseen` holds, a
// window run steps the game without drawing it; `drawn` follows each frame it draws. Returns the
// frames run.
int RunFrames(platform::Engine& engine, WindowSession* window, int maxFrames,
              const std::function<bool()>& done, const std::function<bool()>& unseen = {},
              const std::function<void()>& drawn = {}) {
    int frame = 0;
    while (maxFrames < 0 || frame < maxFrames) {
        bool goOn = true;
        if (!window) {
            engine.Frame();
        } else if (unseen && unseen()) {
            goOn = window->StepUnseen(engine);
        } else {
            goOn = window->Frame(engine, frame + 1 == maxFrames);
            if (drawn) drawn();
        }
        ++frame;
        if (!goOn || (done && done())) break;
    }
    return frame;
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

// A replay's options: the recorded ones, with this command line's files, window and watched level.
// An exit code when the recording cannot be played.
std::optional<int> ReplayOptions(const LaunchOptions& given, LaunchOptions& options,
                                 std::optional<SessionRecording>& replay) {
    std::string error;
    replay = SessionRecording::Read(given.replay, error);
    if (!replay) {
        platform::Debug::LogError(error);
        return 2;
    }
    std::vector<std::string> words = {"vantor"};
    words.insert(words.end(), replay->options().begin(), replay->options().end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    if (auto code = ParseLaunchOptions(static_cast<int>(argv.size()), argv.data(), options)) {
        platform::Debug::LogError("--replay: the recorded options are refused");
        return code;
    }
    options.dataDir = given.dataDir;
    options.resources = given.resources;
    options.headless = given.headless;
    options.report = given.report;
    options.screenshot = given.screenshot;
    options.watchLevel = given.watchLevel;
    options.replay = given.replay;
    return std::nullopt;
}

// --shots: a picture every `every` seconds of game time from `from` on; the frames between are not
// drawn, so a whole round's pictures take little more than the round's simulation.
class PictureSeries {
public:
    explicit PictureSeries(const LaunchOptions& options)
        : _dir(options.shots), _every(options.shotEvery), _next(options.shotsFrom) {}
    bool active() const { return !_dir.empty(); }
    bool Unseen() const { return active() && !Due(); }
    // After a drawn frame: writes it when a picture is due.
    void Drawn(const WindowSession& window) {
        if (!active() || !Due()) return;
        char name[32];
        std::snprintf(name, sizeof name, "shot-%04d.png", _taken++);
        window.SavePicture(_dir / name);
        _next += _every;
    }

private:
    // The frame about to run ends at or after the picture's time.
    bool Due() const { return platform::Time::time() + platform::Time::fixedDeltaTime() >= _next - 1e-4f; }

    std::filesystem::path _dir;
    float _every;
    float _next;
    int _taken = 0;
};

// Writes the recording when the run ends, however it ends.
struct RecordingWriter {
    SessionRecording recording;
    std::filesystem::path file;
    ~RecordingWriter() {
        std::string error;
        if (!file.empty() && !recording.Write(file, error)) platform::Debug::LogError(error);
    }
};

}  // namespace

int RunGame(const LaunchOptions& given) {
    LaunchOptions options = given;
    std::optional<SessionRecording> replay;
    if (!given.replay.empty()) {
        if (auto code = ReplayOptions(given, options, replay)) return *code;
    }
    if ((!options.profile.empty() || !options.record.empty()) && !options.autoplay) {
        platform::Debug::LogError("--profile and --record are for --autoplay runs");
        return 2;
    }
    // A report that cannot be written is refused before anything starts.
    std::ofstream report;
    if (options.autoplay && !options.report.empty()) {
        report.open(options.report, std::ios::trunc);
        if (!report) {
            platform::Debug::LogError("--report: cannot write '" + options.report.string() + "'");
            return 2;
        }
    }
    ApplyServiceOverrides(options);
    platform::EngineOptions engineOptions;
    engineOptions.dataDir = options.dataDir;
    engineOptions.resources = options.resources;
    engineOptions.seed = RunSeed(options);
    engineOptions.seeded = options.seedGiven;
    engineOptions.wallClockOffset = options.clockOffsetSeconds;
    std::unique_ptr<WindowSession> window =
        replay ? WindowSession::Open(options, replay->screenWidth(), replay->screenHeight())
               : WindowSession::Open(options);
    if (!window && (!options.screenshot.empty() || !options.shots.empty())) {
        platform::Debug::LogError("--screenshot and --shots need a window, and none could be opened");
        return 1;
    }
    engineOptions.headless = !window;
    // Nothing ever draws a headless run: its visual-only effects are skipped.
    engineOptions.presented = window != nullptr;
    // Scripted screenshots advance one fixed step a frame, so frame N shows the same every run.
    // Replays do too, so the window shows the recorded run step for step.
    engineOptions.steppedClock = !options.screenshot.empty() || !options.shots.empty() || replay.has_value();
    platform::Engine engine(engineOptions);
    // The window was opened first (it decides whether the engine is headless) but must close while
    // the engine still runs: it detaches itself from the engine as it closes.
    struct CloseWindowFirst {
        std::unique_ptr<WindowSession>& window;
        ~CloseWindowFirst() { window.reset(); }
    } closeWindowFirst{window};
    if (!engine.startError().empty()) {
        platform::Debug::LogError("Not starting: " + engine.startError());
        return 1;
    }
    // A replay plays on the screen it was recorded on, so every press lands as it did.
    if (replay && !window) platform::Screen::SetSize(replay->screenWidth(), replay->screenHeight());
    // A designer's level that is not there is a mistake to report, not a reason to play the list.
    if (!options.debugLevel.empty() && !platform::Template::Load(options.debugLevel)) {
        platform::Debug::LogError("--debug-level: there is no level template '" + options.debugLevel +
                                  "' in the resources; nothing was played");
        return 2;
    }
    std::optional<AutoplayProfile> profile;
    if (!options.profile.empty()) {
        std::string error;
        profile = LoadAutoplayProfile(options.profile, error);
        if (!profile) {
            platform::Debug::LogError("--profile: " + error);
            return 2;
        }
    } else if (options.autoplay) {
        profile = DefaultAutoplayProfile();
    }
    // Part of this engine's run state, so it is set once the engine runs.
    if (!options.debugLevel.empty()) GameManager::SetLaunchDebugLevel(options.debugLevel);
    if (window && !window->Attach(engine, platform::Resources::Root())) {
        if (!options.screenshot.empty()) return 1;
        window.reset();
    }
    // Nothing is heard without an audio device: the synthesised sounds keep only their lengths.
    platform::AudioClips::SetSilent(!platform::AudioMixer::isOpen());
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
    driver.Configure(options.levels, std::cout, report.is_open() ? &report : nullptr);
    if (profile) driver.SetProfile(*profile, engineOptions.seed);
    RecordingWriter recorder;
    if (!options.record.empty()) {
        if (!std::ofstream(options.record, std::ios::app)) {
            platform::Debug::LogError("--record: cannot write '" + options.record.string() + "'");
            return 1;
        }
        recorder.file = options.record;
        // A run without --seed drew its seed: the recording keeps it, so the replay draws the same.
        std::vector<std::string> words = options.replayWords;
        if (!options.seedGiven) words.insert(words.end(), {"--seed", std::to_string(engineOptions.seed)});
        recorder.recording.StartRecording(std::move(words));
    }
    if (replay) {
        replay->StartReplay();
        driver.SetReplay(&*replay);
    }
    int maxFrames = options.frames >= 0 ? options.frames : kAutoplayFramesPerLevel * options.levels;
    PictureSeries pictures(options);
    if (pictures.active()) std::filesystem::create_directories(options.shots);
    const int ran = RunFrames(
        engine, window.get(), maxFrames, [&] { return driver.Finished() || NoLevelLoads(); },
        [&] { return (replay && driver.LevelUnderWay() < options.watchLevel) || pictures.Unseen(); },
        [&] { pictures.Drawn(*window); });
    if (NoLevelLoads()) return StopForNoLevel();
    const std::string played =
        std::to_string(driver.LevelsPlayed()) + " of " + std::to_string(options.levels) + " levels";
    if (driver.LevelsPlayed() >= options.levels) return 0;
    // A window run that took the screenshot asked for did what it was for, whatever the autoplay had
    // played by then; elsewhere --frames is a cap, and a run cut short by it played too little.
    if (window && !options.screenshot.empty()) {
        platform::Debug::Log("Autoplay stopped at the screenshot after " + std::to_string(ran) +
                             " frames, having played " + played);
        return window->screenshotWritten() ? 0 : 1;
    }
    platform::Debug::LogError("Autoplay played " + played);
    return 1;
}
