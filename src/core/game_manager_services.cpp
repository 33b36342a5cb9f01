// The game manager's calls into the outside services: analytics, the ads manager and the no-ads
// flag.
#include "ads/save_helper.h"
#include "core/common_game_config.h"
#include "core/game_manager.h"

void GameManager::ReportLevelStart(int) {}

void GameManager::ReportLevelEnd(int, int, bool, int, int, int) {}

void GameManager::ReportRewardedShown(AdsPlacement) {}

void GameManager::SetUpAdvertising() {}

void GameManager::RequestInterstitial() {}

void GameManager::RequestRewarded(std::function<void()>) {}

bool GameManager::RewardedAvailable() const {
    return false;
}

void GameManager::NotifyAdsPause(bool) {}

bool GameManager::StoredNoAds() const {
    return SaveHelper::isNoAdsPurchased();
}

void GameManager::StoreNoAds() {
    SaveHelper::SaveNoAds();
}
