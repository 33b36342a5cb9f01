#include "platform/sdk/facebook_sdk.h"

#include <stdexcept>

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
    if (state.initSucceeds) {
        state.initialized = true;
        AnalyticsLog::Append(kServiceName, "init", nlohmann::json::object());
    }
    if (onInitComplete) onInitComplete();
}

void FacebookSdk::ActivateApp() {
    if (State().initialized) AnalyticsLog::Append(kServiceName, "activate_app", nlohmann::json::object());
}

}  // namespace platform
