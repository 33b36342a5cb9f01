// Game time: scaled game time, unscaled real time and the fixed step, as the frame loop
// advances them. The real clock is injectable: headless runs and tests drive a ManualClock, so
// a run is repeatable. Read anywhere on the main thread; only the frame loop writes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary origin; never goes backwards.
    virtual double Now() const = 0;
};

class SystemClock final : public Clock {
public:
    double Now() const override;
};

class ManualClock final : public Clock {
public:
    double Now() const override { return _now; }
    void Advance(double seconds) { _now += seconds; }
    void Set(double now) { _now = now; }

private:
    double _now = 0;
};

class Time {
public:
    static float time() { return static_cast<float>(State().time); }
    static double timeAsDouble() { return State().time; }
    static float deltaTime() { return State().inFixedStep ? State().fixedDeltaTime : State().deltaTime; }
    static float unscaledDeltaTime() { return State().unscaledDeltaTime; }
    static float fixedDeltaTime() { return State().fixedDeltaTime; }
    static float fixedTime() { return static_cast<float>(State().fixedTime); }
    static float timeScale() { return State().timeScale; }
    static float unscaledTime() { return static_cast<float>(State().unscaledTime); }
    static double realtimeSinceStartup();
    static int frameCount() { return State().frameCount; }
    static bool inFixedTimeStep() { return State().inFixedStep; }

    // The device's wall clock, in seconds since the Unix epoch: the system's, or the pinned value,
    // moved by the offset. Calendar rules (the daily reward's 24 hours) read it, so a test or
    // --clock-offset can move a run through days.
    static std::int64_t wallClockSeconds();
    static void SetWallClockOffset(std::int64_t seconds) { State().wallClockOffset = seconds; }
    // A fixed wall-clock reading (nullopt: the system clock again).
    static void PinWallClock(std::optional<std::int64_t> seconds) { State().wallClockPinned = seconds; }

    static void SetTimeScale(float scale);
    static void SetFixedDeltaTime(float seconds);

    // Frame-loop side.
    struct TimeState {
        double time = 0;
        double fixedTime = 0;
        double unscaledTime = 0;
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        float fixedDeltaTime = 0.02f;
        float timeScale = 1;
        float maximumDeltaTime = 1.0f / 3.0f;
        int frameCount = 0;
        bool inFixedStep = false;
        std::shared_ptr<Clock> clock;
        double clockOrigin = 0;
        std::int64_t wallClockOffset = 0;
        std::optional<std::int64_t> wallClockPinned;
    };
    static TimeState& State();
    // The clock realtimeSinceStartup reads (null: the system clock).
    static void SetClock(std::shared_ptr<Clock> clock);
};

}  // namespace platform
