/*
 * Checks analytics calls against a per-run state and writes the accepted ones to the analytics
 * log. Progression, design, resource and ad events go through Send, which needs Initialize to have
 * run and submission to be on; the start, custom dimension and submission switch records go to the
 * log directly. Initialize also configures the remote configuration and starts its fetch, which
 * Tick then polls with the current time.
 */
#include "platform/sdk/game_analytics.h"

#include <set>
#include <stdexcept>

#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/sdk/analytics_log.h"
#include "platform/sdk/analytics_settings.h"
#include "platform/sdk/install_identity.h"
#include "platform/sdk/remote_config.h"
#include "platform/sdk/run_state.h"
#include "platform/sdk/sdk_config.h"
#include "platform/sdk/sdk_overrides.h"
#include "platform/time/time.h"

namespace platform {
namespace {

struct GameAnalyticsState {
    bool initialized = false;
    bool submissionEnabled = true;
    std::set<std::string, std::less<>> failingEvents;
    RemoteConfig remote;

    // Delivers the remote configuration once it is due.
    static void Tick(GameAnalyticsState& state) {
        // Polling waits for `initialized`, which Initialize sets only after `remote` has been
        // configured.
        if (state.initialized) state.remote.Poll(Time::realtimeSinceStartup());
    }
};

GameAnalyticsState& State() {
    return RunState<GameAnalyticsState>();
}

// Resource and ad events are the calls the real SDK may fail; the settings make them throw.
void ThrowIfFailing(std::string_view kind) {
    // The set is empty until Initialize fills it, so nothing throws before then. Callers test this
    // ahead of Send, so a listed kind throws even while submission is off.
    if (State().failingEvents.contains(kind))
        throw std::runtime_error("GameAnalytics " + std::string(kind) + " event failed (stand-in setting)");
}

// Records an accepted event.
void Send(std::string_view kind, nlohmann::json fields) {
    GameAnalyticsState& state = State();
    // A dropped event is not queued: one reported before Initialize is lost and does not appear
    // later.
    if (!state.initialized || !state.submissionEnabled) return;
    AnalyticsLog::Append(GameAnalytics::kServiceName, kind, std::move(fields));
}

void SendProgression(GAProgressionStatus status, nlohmann::json fields) {
    // `fields` must be a JSON object for this assignment to work. Complete with progression01
    // "level_3" and score 40 is logged as progression01 "level_3", score 40, status "Complete".
    fields["status"] = GAProgressionStatusName(status);
    Send("progression", std::move(fields));
}

}  // namespace

// These texts end up in the log, so changing one changes the recorded data. "Undefined" is
// returned only for a value outside the enumerators.
const char* GAProgressionStatusName(GAProgressionStatus status) {
    switch (status) {
        case GAProgressionStatus::Start:
            return "Start";
        case GAProgressionStatus::Complete:
            return "Complete";
        case GAProgressionStatus::Fail:
            return "Fail";
    }
    return "Undefined";
}

const char* GAAdActionName(GAAdAction action) {
    switch (action) {
        case GAAdAction::Clicked:
            return "Clicked";
        case GAAdAction::Show:
            return "Show";
        case GAAdAction::FailedShow:
            return "FailedShow";
    }
    return "Undefined";
}

const char* GAAdTypeName(GAAdType type) {
    switch (type) {
        case GAAdType::RewardedVideo:
            return "RewardedVideo";
        case GAAdType::Interstitial:
            return "Interstitial";
        case GAAdType::Banner:
            return "Banner";
    }
    return "Undefined";
}

void GameAnalytics::Initialize() {
    GameAnalyticsState& state = State();
    // A repeated call neither reloads the settings nor starts a second fetch.
    if (state.initialized) return;
    state.failingEvents = AnalyticsServiceSettings("gameAnalytics").TextList("failingEvents");
    // Has to come before StartFetch below and before Tick begins to poll.
    state.remote.Configure(LoadSdkSection("remoteConfig"), CurrentSdkOverrides(), InstallIdentity());
    state.initialized = true;
    // Bypasses Send, so the start is recorded even if submission was switched off before
    // Initialize.
    AnalyticsLog::Append(kServiceName, "start", nlohmann::json::object());
    state.remote.StartFetch(Time::realtimeSinceStartup());
}

bool GameAnalytics::IsInitialized() {
    return State().initialized;
}

void GameAnalytics::NewProgressionEvent(GAProgressionStatus status, std::string_view progression01) {
    // A braced list of pairs that begin with a text becomes a JSON object, even with a single
    // pair. This overload leaves "score" out entirely and does not log it as 0.
    SendProgression(status, {{"progression01", progression01}});
}

void GameAnalytics::NewProgressionEvent(GAProgressionStatus status, std::string_view progression01,
                                        int score) {
    SendProgression(status, {{"progression01", progression01}, {"score", score}});
}

void GameAnalytics::NewProgressionEvent(GAProgressionStatus status, std::string_view progression01,
                                        std::string_view progression02, int score) {
    SendProgression(status,
                    {{"progression01", progression01}, {"progression02", progression02}, {"score", score}});
}

void GameAnalytics::NewDesignEvent(std::string_view eventId) {
    Send("design", {{"eventId", eventId}});
}

void GameAnalytics::NewResourceEvent(GAResourceFlowType flow, std::string_view currency, float amount,
                                     std::string_view itemType, std::string_view itemId) {
    ThrowIfFailing("resource");
    // Any flow other than Source is logged as "Sink". The float amount is widened to double for
    // JSON, so 0.1f is written as 0.10000000149011612.
    Send("resource", {{"flowType", flow == GAResourceFlowType::Source ? "Source" : "Sink"},
                      {"currency", currency},
                      {"amount", amount},
                      {"itemType", itemType},
                      {"itemId", itemId}});
}

void GameAnalytics::NewAdEvent(GAAdAction action, GAAdType type, std::string_view sdkName,
                               std::string_view placement) {
    // May throw std::runtime_error, so a caller that must carry on has to catch it.
    ThrowIfFailing("ad");
    Send("ad", {{"adAction", GAAdActionName(action)},
                {"adType", GAAdTypeName(type)},
                {"adSdkName", sdkName},
                {"adPlacement", placement}});
}

void GameAnalytics::SetCustomDimension01(std::string_view dimension) {
    // Only initialisation is checked, so the dimension is logged even while event submission is
    // off.
    if (!State().initialized) return;
    AnalyticsLog::Append(kServiceName, "custom_dimension_01", {{"value", dimension}});
}

void GameAnalytics::SetEnabledEventSubmission(bool enabled) {
    GameAnalyticsState& state = State();
    // Stored even before Initialize, so events can be held back from the very start; only the log
    // record needs an initialised client. That record skips Send, which would drop the one for
    // switching off.
    state.submissionEnabled = enabled;
    if (state.initialized) AnalyticsLog::Append(kServiceName, "event_submission", {{"enabled", enabled}});
}

bool GameAnalytics::eventSubmissionEnabled() {
    return State().submissionEnabled;
}

bool GameAnalytics::IsRemoteConfigsReady() {
    return State().remote.IsReady();
}

std::string GameAnalytics::GetRemoteConfigsValueAsString(std::string_view key,
                                                         std::string_view defaultValue) {
    return State().remote.GetValue(key, defaultValue);
}

// The event is a member of this run's state, so the reference must not outlive that state.
Event<>& GameAnalytics::OnRemoteConfigsUpdated() {
    return State().remote.Updated;
}

void GameAnalyticsSettings::Awake() {
    DontDestroyOnLoad(gameObject());
}

VANTOR_REGISTER_COMPONENT(platform::GameAnalyticsSettings) {}

}  // namespace platform
