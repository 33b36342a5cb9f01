/*
 * Wraps the analytics service behind one started flag kept in the run state: Initialize sets it,
 * and reports return early while it is false. Level reports go straight to the service, while ad
 * reports split into a resource event and an ad event, each guarded so that an exception is logged
 * and goes no further. Consent can change before or after the start; an early change is only
 * marked, and Initialize completes it with the status OmbrixGDPR holds by then. Initialize must
 * therefore run before any report that should arrive, and before the cohort selection reads its
 * remote value.
 */
#include "services/game_analytics_sdk_service.h"

#include <exception>

#include "core/common_game_config.h"
#include "core/sdk_logger.h"
#include "platform/object/scene_manager.h"
#include "platform/sdk/game_analytics.h"
#include "platform/sdk/run_state.h"
#include "services/ombrix_ab_test_manager.h"
#include "services/ombrix_gdpr.h"

using platform::GameAnalytics;

namespace {

// The second flag records only that SetConsent was called before the start, not which answer was
// given.
struct GameAnalyticsServiceState {
    bool gameAnalyticsSdkIsInit = false;
    bool needSendCustomGDPREventAfterInit = false;
};

GameAnalyticsServiceState& State() {
    return platform::RunState<GameAnalyticsServiceState>();
}

// The provider the ads manager dispatches to: the active cohort's main preset decides.
AdsProvider CurrentAdsProvider() {
    const auto& cohort = ActiveCohort();
    // Before a cohort is active the provider reads as NoAds, which differs from MoPub, so
    // SendNewAdEvent does not hold events back in that phase.
    if (!cohort || !cohort->MainPreset) return AdsProvider::NoAds;
    return cohort->MainPreset->CurrentAdsProvider;
}

// The settings component's object, renamed, or a new one carrying the component.
void PlaceSettingsObject() {
    if (auto* settings = platform::FindObjectOfType<platform::GameAnalyticsSettings>(true)) {
        settings->gameObject().name = GameAnalyticsSDKService::GA_OBJECT_NAME;
        return;
    }
    platform::SceneManager::GetActiveScene()
        .CreateGameObject(GameAnalyticsSDKService::GA_OBJECT_NAME)
        .AddComponent<platform::GameAnalyticsSettings>();
}

void ProgressionStartEvent(int level) {
    GameAnalytics::NewProgressionEvent(platform::GAProgressionStatus::Start, LevelName(level));
}

void ProgressionFinishEvent(platform::GAProgressionStatus status, int level, int score,
                            std::string_view reason) {
    // The reason becomes an extra progression tier after the level name. Level 7 failed with score
    // 120 and no reason is sent as Fail, "Level 7", 120; with a reason, that text goes between the
    // name and the score.
    if (reason.empty())
        GameAnalytics::NewProgressionEvent(status, LevelName(level), score);
    else
        GameAnalytics::NewProgressionEvent(status, LevelName(level), reason, score);
}

// Records a watched ad as a gain of 1 in a currency named after the ad type; the placement name
// fills both the item type and the item id. A failure is caught here, so AdShow still goes on to
// send its ad event.
void SendAdsResource(AdsType adsType, AdsPlacement placement) {
    if (!State().gameAnalyticsSdkIsInit) return;
    try {
        GameAnalytics::NewResourceEvent(platform::GAResourceFlowType::Source, AdsTypeName(adsType), 1,
                                        AdsPlacementName(placement), AdsPlacementName(placement));
    } catch (const std::exception& e) {
        SdkLogger::Exception("Error sending NewResourceEvent to GA", e);
    }
}

void SendNewAdEvent(platform::GAAdAction action, AdsType adsType, AdsPlacement placement,
                    std::string_view adsSdk) {
    // Under MoPub no ad events are sent from here, whether shown, clicked or failed.
    // SendAdsResource has no such check, so resource events still go out under that provider.
    if (!State().gameAnalyticsSdkIsInit || CurrentAdsProvider() == AdsProvider::MoPub) return;
    platform::GAAdType type;
    switch (adsType) {
        case AdsType::Rewarded:
            type = platform::GAAdType::RewardedVideo;
            break;
        case AdsType::Interstitial:
            type = platform::GAAdType::Interstitial;
            break;
        case AdsType::Banner:
            type = platform::GAAdType::Banner;
            break;
        default:
            // An ad type without a counterpart in the service is logged and dropped here, so the
            // unassigned type variable is never read below.
            SdkLogger::Warning("Ads type name=" + std::string(AdsTypeName(adsType)) +
                               " undefined for sending to GA");
            return;
    }
    try {
        GameAnalytics::NewAdEvent(action, type, adsSdk, AdsPlacementName(placement));
    } catch (const std::exception& e) {
        SdkLogger::Exception("Error sending NewAdEvent to GA", e);
    }
}

}  // namespace

std::string LevelName(int level) {
    return "Level " + std::to_string(level);
}

void GameAnalyticsSDKService::Initialize(const std::function<void()>& remoteConfigCallback) {
    PlaceSettingsObject();
    // The listener is added before the service starts, so an update raised during the start
    // already reaches it. An empty function is not registered, since calling it would throw.
    if (remoteConfigCallback) GameAnalytics::OnRemoteConfigsUpdated().AddListener(remoteConfigCallback);
    GameAnalytics::Initialize();
    GameAnalyticsServiceState& state = State();
    state.gameAnalyticsSdkIsInit = true;
    if (!OmbrixGDPR::GDPREnabled()) return;
    bool consent = OmbrixGDPR::GetGDPRStatus();
    // Submission is switched before the delayed event is sent: with consent given, the event below
    // leaves through an enabled service.
    GameAnalytics::SetEnabledEventSubmission(consent);
    // The mark is cleared for either answer, but only an acceptance produces an event. A refusal
    // made before the start just leaves submission disabled.
    if (state.needSendCustomGDPREventAfterInit) {
        state.needSendCustomGDPREventAfterInit = false;
        if (consent) {
            GameAnalytics::NewDesignEvent("AcceptGDPR");
            SdkLogger::Info("Send custom event after init");
        }
    }
}

bool GameAnalyticsSDKService::IsInitialized() {
    return State().gameAnalyticsSdkIsInit;
}

void GameAnalyticsSDKService::SendStartLevel(int level) {
    if (!State().gameAnalyticsSdkIsInit) return;
    SdkLogger::Info("[DEVICE] GA.ProgressionStartEvent level=" + std::to_string(level));
    ProgressionStartEvent(level);
}

void GameAnalyticsSDKService::SendFinishLevel(int level, int score, bool success, std::string_view reason) {
    if (!State().gameAnalyticsSdkIsInit) return;
    auto status = success ? platform::GAProgressionStatus::Complete : platform::GAProgressionStatus::Fail;
    SdkLogger::Info(std::string("[DEVICE] GA.ProgressionFinishWithReasonEvent progressionStatus=") +
                    platform::GAProgressionStatusName(status) + " level=" + std::to_string(level) +
                    " score=" + std::to_string(score) + " reason=" + std::string(reason));
    ProgressionFinishEvent(status, level, score, reason);
}

// The cohort is reported twice: as a design event, such as "PlayerCohort:Control", and as the
// first custom dimension.
void GameAnalyticsSDKService::SendPlayerCohortToAnalytics(const std::string& cohort) {
    if (!State().gameAnalyticsSdkIsInit) return;
    GameAnalytics::NewDesignEvent("PlayerCohort:" + cohort);
    GameAnalytics::SetCustomDimension01(cohort);
}

void GameAnalyticsSDKService::SetConsent(bool consent) {
    if (!OmbrixGDPR::GDPREnabled()) return;
    GameAnalyticsServiceState& state = State();
    // The argument itself is not kept. Initialize reads the status from OmbrixGDPR again, so
    // several early calls collapse into one event at most, based on the latest stored answer.
    if (!state.gameAnalyticsSdkIsInit) {
        state.needSendCustomGDPREventAfterInit = true;
        SdkLogger::Info("Service not init. Setup delayed sending after was init");
        return;
    }
    // The order differs between the branches on purpose: submission has to be on before the
    // acceptance is sent, and the withdrawal has to be sent before submission goes off, or the
    // event would be lost.
    if (consent) {
        GameAnalytics::SetEnabledEventSubmission(true);
        GameAnalytics::NewDesignEvent("AcceptGDPR");
    } else {
        GameAnalytics::NewDesignEvent("WithdrawGDPR");
        GameAnalytics::SetEnabledEventSubmission(false);
    }
}

void GameAnalyticsSDKService::AdShow(AdsType adsType, AdsPlacement placement, std::string_view adsSdk) {
    // A shown rewarded or interstitial ad gives a resource event and an ad event; a shown banner
    // gives only the ad event.
    if (adsType == AdsType::Rewarded || adsType == AdsType::Interstitial) SendAdsResource(adsType, placement);
    SendNewAdEvent(platform::GAAdAction::Show, adsType, placement, adsSdk);
}

void GameAnalyticsSDKService::AdClick(AdsType adsType, AdsPlacement placement, std::string_view adsSdk) {
    SendNewAdEvent(platform::GAAdAction::Clicked, adsType, placement, adsSdk);
}

void GameAnalyticsSDKService::AdFailed(AdsType adsType, AdsPlacement placement, std::string_view adsSdk) {
    SendNewAdEvent(platform::GAAdAction::FailedShow, adsType, placement, adsSdk);
}

std::string GameAnalyticsSDKService::GetRemoteConfigsValueAsString(std::string_view key,
                                                                   std::string_view defaultValue) {
    // Before the start the caller gets its own default back. The cohort selection relies on this:
    // its marker for an undefined cohort returns unchanged and reads as "nothing received".
    if (!State().gameAnalyticsSdkIsInit) return std::string(defaultValue);
    return GameAnalytics::GetRemoteConfigsValueAsString(key, defaultValue);
}
