/*
 * Splits initialisation in two: Init only stores the completion and raises a flag, and
 * FacebookState::Tick later sets `initialized` and runs the completion. Until then ActivateApp
 * logs nothing, unless the settings start the run as initialised. State() loads those settings on
 * first access.
 */
#include "platform/sdk/facebook_sdk.h"

#include <stdexcept>
#include <utility>

#include "platform/sdk/analytics_log.h"
#include "platform/sdk/analytics_settings.h"
#include "platform/sdk/run_state.h"

namespace platform {
namespace {

struct FacebookState {
    bool settingsRead = false;
    bool initialized = false;
    bool initSucceeds = true;
    bool initThrows = false;
    // The completion of an Init, run from the next frame.
    std::function<void()> pendingCompletion;
    // Kept apart from the callback because an Init given an empty function must still complete.
    bool initPending = false;

    static void Tick(FacebookState& state) {
        if (!state.initPending) return;
        // The flag is cleared and the callback taken out before it runs, so a completion that
        // calls Init again queues a new one for a later Tick.
        state.initPending = false;
        if (state.initSucceeds) {
            state.initialized = true;
            AnalyticsLog::Append(FacebookSdk::kServiceName, "init", nlohmann::json::object());
        }
        // Also runs when initSucceeds is false, so a completion has to check IsInitialized to
        // learn the result.
        if (auto completion = std::exchange(state.pendingCompletion, nullptr)) completion();
    }
};

FacebookState& State() {
    FacebookState& state = RunState<FacebookState>();
    if (!state.settingsRead) {
        state.settingsRead = true;
        AnalyticsServiceSettings settings("facebook");
        state.initialized = settings.Flag("initialized", false);
        state.initSucceeds = settings.Flag("initSucceeds", true);
        state.initThrows = settings.Flag("initThrows", false);
    }
    return state;
}

}  // namespace

bool FacebookSdk::IsInitialized() {
    return State().initialized;
}

void FacebookSdk::Init(const std::function<void()>& onInitComplete) {
    FacebookState& state = State();
    if (state.initThrows) throw std::runtime_error("Facebook init failed (stand-in setting)");
    state.initPending = true;
    state.pendingCompletion = onInitComplete;
}

void FacebookSdk::ActivateApp() {
    if (State().initialized) AnalyticsLog::Append(kServiceName, "activate_app", nlohmann::json::object());
}

}  // namespace platform
