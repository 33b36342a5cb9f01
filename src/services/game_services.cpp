/*
 * Connects the game's free functions for reports, advertising and the no-ads purchase to the
 * classes that do the work: OmbrixAnalytics, OmbrixAdsManager and SaveHelper. It keeps no state,
 * so any order of calls that matters is decided by those classes and by the caller.
 */
#include "core/game_services.h"

#include <utility>

#include "ads/ombrix_ads_manager.h"
#include "ads/save_helper.h"
#include "core/common_game_config.h"
#include "services/ombrix_analytics.h"

namespace game_services {

void ReportLevelStart(int level) {
    OmbrixAnalytics::StartLevel(level);
}

void ReportLevelEnd(int level, int score, bool levelComplete, int time, int progress,
                    LevelResult levelResult) {
    OmbrixAnalytics::EndLevel(level, score, levelComplete, time, progress, levelResult);
}

void ReportRewardedShown(AdsPlacement placement) {
    // No ad network name is passed in through this function, so the SDK field carries the fixed
    // text "undefined".
    OmbrixAnalytics::AdShow(AdsType::Rewarded, placement, "undefined");
}

void ReportCohort() {
    OmbrixAnalytics::SendPlayerCohortToAnalytics();
}

void SetUpAdvertising(const CommonGameConfig& config) {
    // The interstitial delays and level frequency are handed over before GameStart, so the manager
    // already has them when the game start is announced.
    OmbrixAdsManager::InterstitialSetup(config.DelayInSecondsBeforeFirstInterstitialAd,
                                        config.DelayInSecondsBetweenInterstitialAds,
                                        config.InterstitialsFrequencyInLevels);
    OmbrixAdsManager::GameStart();
    OmbrixAdsManager::ShowBanner();
}

void RequestInterstitial() {
    OmbrixAdsManager::ShowInterstitial();
}

void RequestRewarded(std::function<void()> onShown) {
    // Ownership of the callback moves on to the ads manager; onShown must not be used here
    // afterwards.
    OmbrixAdsManager::ShowRewarded(std::move(onShown));
}

bool RewardedAvailable() {
    return OmbrixAdsManager::RewardedAdsIsAvailable();
}

void NotifyAdsPause(bool pauseStatus) {
    OmbrixAdsManager::OnApplicationPause(pauseStatus);
}

bool StoredNoAds() {
    return SaveHelper::isNoAdsPurchased();
}

void StoreNoAds() {
    SaveHelper::SaveNoAds();
}

}  // namespace game_services
