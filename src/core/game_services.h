// What the game manager asks of the outside services: the level and rewarded-video reports to
// analytics, the ads manager's pacing and videos, and the stored no-ads purchase. Declared here so
// that core names nothing of the folders above it; the services folder implements these functions
// (services/game_services.cpp) over OmbrixAnalytics, OmbrixAdsManager and SaveHelper. Main thread
// only.
#pragma once

#include <functional>

#include "core/ads_types.h"
#include "core/level_result.h"

class CommonGameConfig;

namespace game_services {

void ReportLevelStart(int level);
// `time` in whole seconds since the level start, `progress` in percent.
void ReportLevelEnd(int level, int score, bool levelComplete, int time, int progress,
                    LevelResult levelResult);
void ReportRewardedShown(AdsPlacement placement);
// Once per launch, after the profile is loaded: the player's cohort.
void ReportCohort();
// The interstitial pacing of the main preset, the ads manager's launch time, then the banner.
void SetUpAdvertising(const CommonGameConfig& config);
void RequestInterstitial();
void RequestRewarded(std::function<void()> onShown);
bool RewardedAvailable();
void NotifyAdsPause(bool pauseStatus);
bool StoredNoAds();
void StoreNoAds();

}  // namespace game_services
