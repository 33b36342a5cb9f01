/*
 * Collects reported events and errors in a per-run buffer and moves them to the analytics log when
 * SendEventsBuffer is called. The public methods reach their data through State(), which loads the
 * settings on first access. Calls that can be set to fail check ThrowIfFailing before changing
 * anything, so a throw leaves the buffer and flags as they were.
 */
#include "platform/sdk/app_metrica.h"

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sdk/analytics_log.h"
#include "platform/sdk/analytics_settings.h"
#include "platform/sdk/run_state.h"

namespace platform {
namespace {

struct BufferedEvent {
    std::string name;
    nlohmann::json fields;
};

struct AppMetricaState {
    bool settingsRead = false;
    bool activated = false;
    bool statisticsSending = true;
    // Matched exactly against the literals the methods pass; std::less<> allows the lookup with a
    // string_view.
    std::set<std::string, std::less<>> failingCalls;
    std::vector<BufferedEvent> buffer;
};

AppMetricaState& State() {
    AppMetricaState& state = RunState<AppMetricaState>();
    // Reading here, before the state is handed out, means a SetActivated made as the first call
    // still overrides the configured value.
    if (!state.settingsRead) {
        state.settingsRead = true;
        AnalyticsServiceSettings settings("appMetrica");
        state.activated = settings.Flag("activated", false);
        state.failingCalls = settings.TextList("failingCalls");
    }
    return state;
}

void ThrowIfFailing(const AppMetricaState& state, std::string_view call) {
    if (state.failingCalls.contains(call))
        throw std::runtime_error("AppMetrica " + std::string(call) + " failed (stand-in setting)");
}

void Buffer(AppMetricaState& state, std::string_view name, nlohmann::json fields) {
    // Tested when the event is reported: events buffered before sending was switched off stay in
    // the buffer.
    if (!state.activated || !state.statisticsSending) return;
    state.buffer.push_back({std::string(name), std::move(fields)});
}

}  // namespace

bool AppMetrica::IsActivated() {
    return State().activated;
}

void AppMetrica::SetActivated(bool activated) {
    State().activated = activated;
}

void AppMetrica::ReportEvent(std::string_view name, const nlohmann::json& parameters) {
    AppMetricaState& state = State();
    ThrowIfFailing(state, "reportEvent");
    Buffer(state, name, parameters.is_object() ? parameters : nlohmann::json::object());
}

void AppMetrica::SendEventsBuffer() {
    AppMetricaState& state = State();
    ThrowIfFailing(state, "sendEventsBuffer");
    for (BufferedEvent& event : state.buffer)
        AnalyticsLog::Append(kServiceName, event.name, std::move(event.fields));
    // The loop has moved the fields out, so the entries must not be sent again.
    state.buffer.clear();
}

void AppMetrica::SetStatisticsSending(bool enabled) {
    AppMetricaState& state = State();
    ThrowIfFailing(state, "setStatisticsSending");
    state.statisticsSending = enabled;
    // Goes straight to the log, since Buffer would drop the record of switching off.
    if (state.activated) AnalyticsLog::Append(kServiceName, "statistics_sending", {{"enabled", enabled}});
}

bool AppMetrica::statisticsSending() {
    return State().statisticsSending;
}

void AppMetrica::ReportError(std::string_view message, std::string_view stackTrace) {
    AppMetricaState& state = State();
    ThrowIfFailing(state, "reportError");
    Buffer(state, "error", {{"message", message}, {"stackTrace", stackTrace}});
}

std::size_t AppMetrica::bufferedCount() {
    return State().buffer.size();
}

}  // namespace platform
