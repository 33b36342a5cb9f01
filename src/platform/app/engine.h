// Engine: one running game. It owns the store, the clock and the run state of the engine
// services (time, scenes, routines, input, the store binding, randomness, the lists of live
// components: EngineOwned<T>), binds them for its lifetime and runs frames in a fixed order:
//   input -> early update (UI hit-testing) -> Start -> [FixedUpdate, physics step, trigger and
//   contact callbacks] x steps -> Start -> Update -> routines -> LateUpdate -> render, OnGUI ->
//   deferred destroys -> pending scene loads.
// The fixed-step accumulator runs on scaled time, at most 8 steps a frame; headless frames
// advance game time and the unscaled clock by exactly one fixed step.
// One Engine at a time: a second one created while one runs is refused (startError, an error
// line) and binds, runs and resets nothing. The game's run state (RunState<T>, kept in its
// persistent scene: the cohort, the services' log switch, a designer's level, ...) is fresh for
// each engine too; destroying the running engine ends its scenes, then its run state, newest
// first, and nothing of another engine's.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/time/time.h"

namespace platform {

class EngineOwnedStates;
class FramePresenter;
class KeyValueStore;
class LogSink;

struct EngineOptions {
    // Where the store, logs and analytics files live; empty: an in-memory store and no files.
    std::filesystem::path dataDir;
    // The resource root; empty: the default root.
    std::filesystem::path resources;
    std::uint64_t seed = 1;
    // The run was given its seed (--seed): what a first launch draws, such as the install
    // identity, follows it too, so a seeded run on a fresh data folder replays exactly.
    bool seeded = false;
    // Headless frames use a manual clock advanced by one fixed step per frame.
    bool headless = true;
    // A window run that still advances one fixed step per frame (scripted screenshots replay
    // exactly).
    bool steppedClock = false;
    // Someone may see or hear this run's frames. False for a run that nothing ever draws (the
    // headless game): components whose only result is pixels or sound then skip that work, and
    // nothing the game reads changes.
    bool presented = true;
    // Seconds the wall clock is moved (--clock-offset), so a run can play another day.
    std::int64_t wallClockOffset = 0;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();
    // False only while the running engine's frames are never presented (EngineOptions::presented):
    // visual-only effects (trails, particle motion, wheel meshes, look-at markers) skip their work.
    static bool Presented();

    const EngineOptions& options() const { return _options; }
    // Why this engine must not run a game, or empty: another engine is running, or its data folder
    // cannot hold the saved data (the store then lives in memory and the reason is logged).
    const std::string& startError() const { return _startError; }
    KeyValueStore& store() { return *_store; }
    // The clock of headless runs (null with a real clock).
    ManualClock* manualClock() { return _manualClock.get(); }

    // One frame; headless frames last one fixed step of unscaled time.
    void Frame();
    void Frame(double unscaledDeltaSeconds);
    void RunFrames(int count);
    // Runs frames until the predicate holds (checked after each frame) or maxFrames pass.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);
    // Game time stands still and every sound holds where it is until resumed.
    void SetPaused(bool paused);
    bool paused() const { return _paused; }
    // The presenter told after each fixed step and asked to draw each frame; null draws nothing.
    void SetPresenter(FramePresenter* presenter) { _presenter = presenter; }
    FramePresenter* presenter() const { return _presenter; }
    // Fraction of a fixed step left in the accumulator, for render interpolation.
    float interpolation() const;
    int fixedStepsLastFrame() const { return _fixedStepsLastFrame; }

private:
    void BindRunState();
    void RunFixedSteps();

    EngineOptions _options;
    std::string _startError;
    std::unique_ptr<EngineOwnedStates> _owned;
    std::unique_ptr<KeyValueStore> _store;
    std::shared_ptr<LogSink> _fileLog;
    std::shared_ptr<ManualClock> _manualClock;
    double _accumulator = 0;
    // The real clock at the last real-time frame.
    std::optional<double> _lastRealTime;
    int _fixedStepsLastFrame = 0;
    bool _paused = false;
    FramePresenter* _presenter = nullptr;
};

}  // namespace platform
