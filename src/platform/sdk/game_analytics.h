// The GameAnalytics-style analytics back end (a local stand-in): start, progression, design,
// resource and ad events, custom dimension 1, event submission on or off, and the remote
// configuration (remote_config.h) whose fetch begins at the start. Every event it accepts is
// appended to the analytics log (analytics_log.h) with service "GameAnalytics"; events before
// the start or while submission is off are dropped, as the real service drops them.
// The remote configuration is delivered from the frame (the persistent scene's Update), never
// from inside a call. GameAnalyticsSettings is the service's settings component, kept across
// scene changes. State and listeners last one engine run. Settings, section "analytics" member
// "gameAnalytics" (analytics_settings.h):
//   { "failingEvents": ["resource", "ad"] }   // these events throw std::runtime_error, as the
//                                            // real SDK's resource and ad events may
// Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "platform/event/event.h"
#include "platform/object/component.h"

namespace platform {

enum class GAProgressionStatus { Start, Complete, Fail };
enum class GAResourceFlowType { Source, Sink };
enum class GAAdAction { Clicked, Show, FailedShow };
enum class GAAdType { RewardedVideo, Interstitial, Banner };

class GameAnalytics {
public:
    static constexpr const char* kServiceName = "GameAnalytics";

    // Reads the settings, records "start" and begins the remote-configuration fetch; once only.
    static void Initialize();
    static bool IsInitialized();

    static void NewProgressionEvent(GAProgressionStatus status, std::string_view progression01);
    static void NewProgressionEvent(GAProgressionStatus status, std::string_view progression01, int score);
    static void NewProgressionEvent(GAProgressionStatus status, std::string_view progression01,
                                    std::string_view progression02, int score);
    static void NewDesignEvent(std::string_view eventId);
    static void NewResourceEvent(GAResourceFlowType flow, std::string_view currency, float amount,
                                 std::string_view itemType, std::string_view itemId);
    static void NewAdEvent(GAAdAction action, GAAdType type, std::string_view sdkName,
                           std::string_view placement);
    static void SetCustomDimension01(std::string_view dimension);
    static void SetEnabledEventSubmission(bool enabled);
    static bool eventSubmissionEnabled();

    static bool IsRemoteConfigsReady();
    // The remote value, or defaultValue while the configuration has not arrived or lacks the key.
    static std::string GetRemoteConfigsValueAsString(std::string_view key, std::string_view defaultValue);
    // Raised once, from the frame, when the remote configuration arrives.
    static Event<>& OnRemoteConfigsUpdated();
};

class GameAnalyticsSettings : public Component {
public:
    void Awake() override;
};

const char* GAProgressionStatusName(GAProgressionStatus status);
const char* GAAdActionName(GAAdAction action);
const char* GAAdTypeName(GAAdType type);

}  // namespace platform
