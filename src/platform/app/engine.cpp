/*
 * Runs the game loop: it sets up the run's state, store, log and clock, then drives the loaded
 * scenes frame by frame. One engine at a time is current, held in g_current, and a refused one
 * does nothing in Frame or SetPaused. Frame() takes a time delta from the manual or real clock and
 * passes it to Frame(double), which scales it, feeds the fixed-step accumulator and calls the
 * scene phases in a set order. The accumulator links the two rates: whole steps are taken from it
 * and the rest becomes the presenter's interpolation.
 */
#include "platform/app/engine.h"

#include <algorithm>

#include "platform/app/frame_presenter.h"
#include "platform/audio/audio_mixer.h"
#include "platform/input/input.h"
#include "platform/log/debug.h"
#include "platform/object/layers.h"
#include "platform/object/scene_manager.h"
#include "platform/random/random.h"
#include "platform/reflect/json_codec.h"
#include "platform/resources/resources.h"
#include "platform/routine/routine.h"
#include "platform/run/engine_owned.h"
#include "platform/store/player_prefs.h"
#include "platform/store/sqlite_store.h"
#include "platform/ui/immediate_gui.h"

namespace platform {
namespace {

constexpr int kMaxFixedStepsPerFrame = 8;
Engine* g_current = nullptr;

template <class Visit>
void ForEachScene(Visit&& visit) {
    SceneManager::ForEachLoadedScene([&](Scene& scene) { visit(scene); });
}

}  // namespace

Engine::Engine(EngineOptions options) : _options(std::move(options)) {
    // The running engine's scenes, clock and store stay as they are: this one binds nothing.
    if (g_current) {
        _startError = "another Engine is running in this process";
        Debug::LogError("A second Engine was refused: " + _startError);
        // Even a refused engine gets a store, so `_store` is never null after construction.
        _store = std::make_unique<MemoryStore>();
        return;
    }
    g_current = this;
    // Must come before the settings below, because it swaps in new run state and puts the old
    // screen size back.
    BindRunState();
    if (!_options.resources.empty()) Resources::SetRoot(_options.resources);
    if (Resources::Exists("settings/layers.json")) {
        if (const nlohmann::json* layers = Resources::LoadJson("settings/layers"))
            LayerMask::LoadNames(*layers);
    }
    if (!_options.dataDir.empty()) {
        _store = SqliteStore::Open(_options.dataDir);
        if (_store) {
            constexpr std::size_t kLogFileBytes = 1 << 20;
            _fileLog = std::make_shared<RotatingFileSink>(_options.dataDir / "vantor.log", kLogFileBytes);
            Debug::AddSink(_fileLog);
        } else {
            // The run still goes on, with the memory store below; the error text records that
            // nothing will be kept. An empty dataDir takes the same store without an error.
            _startError = "the saved data cannot be kept in '" + _options.dataDir.string() + "'";
        }
    }
    if (!_store) _store = std::make_unique<MemoryStore>();
    PlayerPrefs::Bind(_store.get());
    Random::InitState(_options.seed);
    // Headless runs lay out every screen at the portrait reference size; a window sets its own.
    if (_options.headless) Screen::SetSize(1080, 1920);
    // Frame() chooses its time source by whether `_manualClock` is set, so this choice holds for
    // the whole run.
    if (_options.headless || _options.steppedClock) {
        _manualClock = std::make_shared<ManualClock>();
        Time::SetClock(_manualClock);
    } else {
        Time::SetClock(nullptr);
    }
    Time::SetWallClockOffset(_options.wallClockOffset);
}

// Tears down in dependency order. g_current is cleared last, so components destroyed with their
// scenes can still reach the engine through Current(). A refused engine returns at once, leaving
// the running one's state alone.
Engine::~Engine() {
    if (g_current != this) return;
    // Scenes first: their components still reach the rest of the run state as they go.
    SceneManager::Reset();
    RoutineScheduler::Reset();
    // Unbinds only its own store, in case another has been bound since.
    if (PlayerPrefs::Bound() == _store.get()) PlayerPrefs::Bind(nullptr);
    int width = Screen::width(), height = Screen::height();
    _owned->Clear();
    EngineOwnedStates::Bind(nullptr);
    Screen::SetSize(width, height);
    if (_fileLog) Debug::RemoveSink(_fileLog);
    g_current = nullptr;
}

Engine* Engine::Current() {
    return g_current;
}

// Also true when no engine is running.
bool Engine::Presented() {
    return !g_current || g_current->_options.presented;
}

// The run starts from fresh run state. What ran before without an engine ends first; the screen
// keeps its size (a window sets it before the engine starts). The audio device is the process's:
// it only falls silent.
void Engine::BindRunState() {
    // Old scenes and routines end while the state they ran with is still bound.
    SceneManager::Reset();
    RoutineScheduler::Reset();
    int width = Screen::width(), height = Screen::height();
    _owned = std::make_unique<EngineOwnedStates>();
    EngineOwnedStates::Bind(_owned.get());
    Screen::SetSize(width, height);
    AudioMixer::StopAll();
    AudioMixer::SetPaused(false);
}

void Engine::Frame() {
    if (g_current != this) return;
    if (_manualClock) {
        // With the manual clock a frame lasts exactly one fixed step, however long it takes to
        // compute.
        double step = static_cast<double>(Time::fixedDeltaTime());
        _manualClock->Advance(step);
        Frame(step);
    } else {
        double now = Time::realtimeSinceStartup();
        // The first frame has nothing to measure from, so its delta is 0.
        if (!_lastRealTime) _lastRealTime = now;
        Frame(now - *_lastRealTime);
        // Stores the time read before the frame ran, so the time spent inside it counts towards
        // the next delta.
        _lastRealTime = now;
    }
}

void Engine::RunFixedSteps() {
    Time::TimeState& time = Time::State();
    double step = static_cast<double>(time.fixedDeltaTime);
    _fixedStepsLastFrame = 0;
    // The small tolerance lets a delta of one step count as a full step despite rounding. It can
    // leave the accumulator just below zero, which the last line of this method sets back to 0.
    while (_accumulator + 1e-9 >= step && _fixedStepsLastFrame < kMaxFixedStepsPerFrame) {
        time.inFixedStep = true;
        time.fixedTime += step;
        ForEachScene([&](Scene& scene) { scene.RunFixedUpdate(time.fixedDeltaTime); });
        time.inFixedStep = false;
        if (_presenter) _presenter->AfterFixedStep();
        _accumulator -= step;
        ++_fixedStepsLastFrame;
    }
    // A long stall never replays itself: drop what the step cap could not take.
    if (_fixedStepsLastFrame == kMaxFixedStepsPerFrame) _accumulator = std::min(_accumulator, step);
    if (_accumulator < 0) _accumulator = 0;
}

void Engine::Frame(double unscaledDeltaSeconds) {
    if (g_current != this) return;
    Time::TimeState& time = Time::State();
    double unscaled = std::max(0.0, unscaledDeltaSeconds);
    // Only scaled time is limited. With a maximum of 0.25 and a time scale of 2, a delta of 1 s
    // gives a deltaTime of 0.5, while unscaledTime grows by the full 1. When paused, frames still
    // run but with a deltaTime of 0.
    double clamped = std::min(unscaled, static_cast<double>(time.maximumDeltaTime));
    double scaled = _paused ? 0.0 : clamped * time.timeScale;
    ++time.frameCount;
    time.unscaledDeltaTime = static_cast<float>(unscaled);
    time.unscaledTime += unscaled;
    time.deltaTime = static_cast<float>(scaled);
    time.time += scaled;
    _accumulator += scaled;

    SceneManager::SetInFrame(true);
    AudioMixer::AdvanceSilent(unscaled);
    Input::BeginFrame();
    ForEachScene([](Scene& scene) { scene.RunEarlyUpdate(); });
    ForEachScene([](Scene& scene) { scene.RunStarts(); });
    RunFixedSteps();
    // Runs again so that starts which became due during the fixed steps come before this frame's
    // update.
    ForEachScene([](Scene& scene) { scene.RunStarts(); });
    ForEachScene([](Scene& scene) { scene.RunUpdate(); });
    RoutineScheduler::ResumeAll();
    ForEachScene([](Scene& scene) { scene.RunLateUpdate(); });
    ImmediateGui::Clear();
    ForEachScene([](Scene& scene) { scene.RunRender(); });
    // Comes after the fixed steps, since interpolation() reads what they left in the accumulator.
    if (_presenter) _presenter->Draw(interpolation());
    ForEachScene([](Scene& scene) { scene.FlushDestroyed(); });
    SceneManager::SetInFrame(false);
    // Pending loads wait until the scene passes are over and the in-frame flag is down.
    SceneManager::ProcessPendingLoads();
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

// The condition is tested after each frame, so one frame runs even if it already holds. With
// maxFrames of 0 no frame runs and the result is done() as it stands.
bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        Frame();
        if (done()) return true;
    }
    return done();
}

void Engine::SetPaused(bool paused) {
    if (g_current != this || _paused == paused) return;
    _paused = paused;
    // Drops the partial step, so time gathered before the pause does not count towards a step
    // after it.
    _accumulator = 0;
    Input::SuspendPointer(paused);
    AudioMixer::SetPaused(paused);
    ForEachScene([paused](Scene& scene) { scene.SendApplicationPause(paused); });
    // Comes after the scenes have been told, so what they save in their pause handlers is already
    // in the store.
    if (paused) _store->Checkpoint();
}

// How far the present lies into the next fixed step: 0.005 s left over from a 0.02 s step gives
// 0.25.
float Engine::interpolation() const {
    double step = static_cast<double>(Time::fixedDeltaTime());
    return static_cast<float>(std::clamp(_accumulator / step, 0.0, 1.0));
}

}  // namespace platform
