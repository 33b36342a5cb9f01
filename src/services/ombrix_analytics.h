// OmbrixAnalytics: the game's single analytics entry point. It fans each report out to the
// services: level starts and ends to GameAnalytics (progression) and AppMetrica ("level_start",
// "level_finish"), the player's cohort to GameAnalytics once per install, shown ads to
// GameAnalytics, and consent changes to GameAnalytics, MoPub, Tenjin, AppMetrica and IronSource.
// A service that is not started drops the report. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "core/ads_types.h"
#include "core/level_result.h"

class OmbrixAnalytics {
public:
    // Lower-case name of the cohort first reported for this install; empty while the report waits
    // for a stored cohort (the first launch ran the control cohort by default).
    static constexpr const char* PLAYER_COHORT_SENDED = "PLAYER_COHORT_SENDED";

    static void StartLevel(int level);
    // `time` in whole seconds since the level start, `progress` in percent; an empty reason
    // sends none.
    static void EndLevel(int level, int score, bool levelComplete, int time, int progress,
                         LevelResult levelResult, std::string_view reason = {});
    // GameAnalytics only.
    static void EndLevel(int level, int score, bool levelComplete, std::string_view reason);
    // Once per launch, after the profile is loaded: the cohort recorded when the install first ran
    // a stored cohort (from the first launch on; an older install without the record never reports).
    static void SendPlayerCohortToAnalytics();
    static void AdShow(AdsType adsType, AdsPlacement placement, std::string_view adsSdk);
    static void AcceptGDPR();
    static void WithdrawGDPR();

private:
    static bool IsFirstLaunch();
    static void SendToAnalytics(const std::string& cohort);
    static void SetConsent(bool consent);
};
