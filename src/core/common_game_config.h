// CommonGameConfig: the main preset of a cohort: currencies, prices, score, keys, accumulation,
// advertising and screen switches. A read-only configuration asset shared by reference; the C++
// defaults are those of a new asset, so an asset file lists only what it overrides.
#pragma once

#include "core/ads_provider.h"
#include "core/config_enums.h"

class CommonGameConfig {
public:
    CurrencyTypeEnum GameCurrency = CurrencyTypeEnum::NoCurrency;
    int CoinsForSmallCoin = 2;
    int CoinsForBigCoin = 20;
    int CoinsForAdsMultiplier = 3;
    int CoinsFromAds = 100;
    bool GameHasScore = true;
    int ScorePerAction = 1;
    int ScorePerSpecialAction = 5;
    bool GameHasSkins = false;
    int SkinCost = 100;
    int SkinAdditionalCostPerSkinCount = 100;
    int SkinMaxCost = 600;
    int RateAppAfterLevel = 3;
    int MaxKeysCount = 3;
    int MinimalKeysForShowWindow = 3;
    int RewardedAdsCount = 2;
    int WeightForSkin = 0;
    int MinPercentForAccumulation = 7;
    // Inclusive upper end of the accumulation step.
    int MaxPercentForAccumulation = 17;
    bool AdsChestsMechanicEnabled = false;
    int ShowAdsChestsEveryLevels = 3;
    // Turns the daily rewards on for the cohort (the scene's own switch may turn them on as well).
    bool DailyRewardsEnabled = false;
    AdsProvider CurrentAdsProvider = AdsProvider::NoAds;
    bool InterstitialsEnabled = true;
    int InterstitialsFrequencyInLevels = 3;
    int DelayInSecondsBeforeFirstInterstitialAd = 30;
    int DelayInSecondsBetweenInterstitialAds = 30;
    LoseAdsMechanicType LoseAdsMechanic = LoseAdsMechanicType::None;
    WinAdsMechanicType WinAdsMechanic = WinAdsMechanicType::None;
    bool UseSecondarySlotForAccumulatedSkins = false;
    bool InAppsEnabled = true;
    bool ShowSettingsButton = true;
    bool VibrationSettings = true;
    bool SoundsSettings = false;
    bool MusicSettings = false;
    bool ShowVibrationSwitcher = true;
    bool RateAppActive = false;
    ProgressTypeEnum GameProgressIndicator = ProgressTypeEnum::None;
    bool EnvironmentPrefabsEnabled = false;
};
