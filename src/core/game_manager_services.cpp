// The game manager's calls into the outside services: analytics, the ads manager and the no-ads
// flag.
#include "ads/ombrix_ads_manager.h"
#include "ads/save_helper.h"
#include "core/common_game_config.h"
#include "core/game_manager.h"
#include "services/ombrix_analytics.h"

void GameManager::ReportLevelStart(int level) {
    OmbrixAnalytics::StartLevel(level);
}

void GameManager::ReportLevelEnd(int level, int score, bool levelComplete, int time, int progress,
                                 LevelResult levelResult) {
    OmbrixAnalytics::EndLevel(level, score, levelComplete, time, progress, levelResult);
}

// The keys and ads-chests videos report through here after their reward has been passed on.
void GameManager::ReportRewardedShown(AdsPlacement placement) {
    OmbrixAnalytics::AdShow(AdsType::Rewarded, placement, "undefined");
}

void GameManager::SetUpAdvertising() {
    const CommonGameConfig& config = ActiveConfig();
    // The limits are read from the active config at this moment, so the config has to be settled
    // before this call. They are handed over ahead of GameStart and the banner.
    OmbrixAdsManager::InterstitialSetup(config.DelayInSecondsBeforeFirstInterstitialAd,
                                        config.DelayInSecondsBetweenInterstitialAds,
                                        config.InterstitialsFrequencyInLevels);
    OmbrixAdsManager::GameStart();
    OmbrixAdsManager::ShowBanner();
}

void GameManager::RequestInterstitial() {
    OmbrixAdsManager::ShowInterstitial();
}

// onShown is the way back from the video to its reward, so whatever it captures has to stay alive
// until it has run.
void GameManager::RequestRewarded(std::function<void()> onShown) {
    OmbrixAdsManager::ShowRewarded(std::move(onShown));
}

bool GameManager::RewardedAvailable() const {
    return OmbrixAdsManager::RewardedAdsIsAvailable();
}

void GameManager::NotifyAdsPause(bool pauseStatus) {
    OmbrixAdsManager::OnApplicationPause(pauseStatus);
}

// InitializeGameSettings copies this into NoAds at load. StoreNoAds is the writing side; SaveNoAds
// calls it and also sets NoAds for the current run.
bool GameManager::StoredNoAds() const {
    return SaveHelper::isNoAdsPurchased();
}

void GameManager::StoreNoAds() {
    SaveHelper::SaveNoAds();
}
