// GameAnalyticsSDKService: the game's wrapper of the GameAnalytics-style service: its start (with
// the remote-configuration callback of the boot), level progression, the cohort report, consent,
// ad reports and remote-configuration reads. Every report is dropped until the service has been
// started; a consent change made before the start is remembered for it. Calls that the service
// may fail (resource and ad events) are guarded and logged. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/ads_types.h"

class GameAnalyticsSDKService {
public:
    // Name of the scene object carrying the service's settings component.
    static constexpr const char* GA_OBJECT_NAME = "GameAnalytics";

    // `remoteConfigCallback` (may be empty) runs on each remote-configuration update.
    static void Initialize(const std::function<void()>& remoteConfigCallback);
    static bool IsInitialized();
    static void SendStartLevel(int level);
    // An empty reason sends no second progression tier.
    static void SendFinishLevel(int level, int score, bool success, std::string_view reason);
    static void SendPlayerCohortToAnalytics(const std::string& cohort);
    static void SetConsent(bool consent);
    static void AdShow(AdsType adsType, AdsPlacement placement, std::string_view adsSdk);
    static void AdClick(AdsType adsType, AdsPlacement placement, std::string_view adsSdk);
    static void AdFailed(AdsType adsType, AdsPlacement placement, std::string_view adsSdk);
    // The remote value, or defaultValue when the service is not started or has none.
    static std::string GetRemoteConfigsValueAsString(std::string_view key, std::string_view defaultValue);
};

// "Level 7": the name every level report gives the level.
std::string LevelName(int level);
