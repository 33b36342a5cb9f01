/*
 * Keeps time settings in one shared TimeState and answers time queries from it. Elapsed time is
 * the active clock's reading minus an origin that SetClock resets; wall time ignores that clock.
 */
#include "platform/time/time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/log/debug.h"
#include "platform/run/engine_owned.h"

namespace platform {

double SystemClock::Now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

Time::TimeState& Time::State() {
    return EngineOwned<TimeState>();
}

namespace {
const Clock& ActiveClock() {
    static const SystemClock systemClock;
    const auto& clock = Time::State().clock;
    if (clock) return *clock;
    return systemClock;
}
}  // namespace

std::int64_t Time::wallClockSeconds() {
    const TimeState& state = State();
    std::int64_t base =
        state.wallClockPinned ? *state.wallClockPinned : static_cast<std::int64_t>(std::time(nullptr));
    // The offset also shifts a pinned time: pinned at 1000 with offset 60 gives 1060.
    return base + state.wallClockOffset;
}

double Time::realtimeSinceStartup() {
    return ActiveClock().Now() - State().clockOrigin;
}

void Time::SetTimeScale(float scale) {
    // NaN < 0 is false, so only isfinite stops NaN; zero is accepted here, unlike in
    // SetFixedDeltaTime.
    if (!std::isfinite(scale) || scale < 0) {
        Debug::PreconditionFailed("Time scale must be a finite value >= 0");
        return;
    }
    State().timeScale = scale;
}

void Time::SetFixedDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) {
        Debug::PreconditionFailed("Fixed delta time must be a finite value > 0");
        return;
    }
    State().fixedDeltaTime = seconds;
}

void Time::SetClock(std::shared_ptr<Clock> clock) {
    State().clock = std::move(clock);
    // Read after the assignment so the origin comes from the new clock, or the system clock after
    // null; elapsed time then restarts from zero.
    State().clockOrigin = ActiveClock().Now();
}

}  // namespace platform
