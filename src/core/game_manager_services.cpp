// The game manager's calls into the outside services (analytics, ads manager, purchases).
#include "core/common_game_config.h"
#include "core/game_manager.h"
#include "platform/store/player_prefs.h"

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
    return platform::PlayerPrefs::HasKey(NO_ADS) && platform::PlayerPrefs::GetInt(NO_ADS) == 1;
}

void GameManager::StoreNoAds() {
    platform::PlayerPrefs::SetInt(NO_ADS, 1);
}
