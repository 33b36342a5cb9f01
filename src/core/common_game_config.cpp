/*
 * Ties each setting of the main preset to the name it has in an asset file. A setting the file
 * leaves out keeps its default from the class: a file with only "SkinCost": 250 still has a
 * SkinMaxCost of 600. The names are plain strings, so renaming a member does not rename the
 * setting, while changing a string cuts off the files that use it. A new member needs its own line
 * here before data can set it.
 */
#include "core/common_game_config.h"

#include "platform/reflect/registry.h"

VANTOR_REGISTER_RECORD(CommonGameConfig) {
    // An enumeration value: data may write "CoinsAndKeys" or 3.
    type.Field("GameCurrency", &CommonGameConfig::GameCurrency);
    type.Field("CoinsForSmallCoin", &CommonGameConfig::CoinsForSmallCoin);
    type.Field("CoinsForBigCoin", &CommonGameConfig::CoinsForBigCoin);
    type.Field("CoinsForAdsMultiplier", &CommonGameConfig::CoinsForAdsMultiplier);
    type.Field("CoinsFromAds", &CommonGameConfig::CoinsFromAds);
    type.Field("GameHasScore", &CommonGameConfig::GameHasScore);
    type.Field("ScorePerAction", &CommonGameConfig::ScorePerAction);
    type.Field("ScorePerSpecialAction", &CommonGameConfig::ScorePerSpecialAction);
    type.Field("GameHasSkins", &CommonGameConfig::GameHasSkins);
    type.Field("SkinCost", &CommonGameConfig::SkinCost);
    type.Field("SkinAdditionalCostPerSkinCount", &CommonGameConfig::SkinAdditionalCostPerSkinCount);
    type.Field("SkinMaxCost", &CommonGameConfig::SkinMaxCost);
    type.Field("RateAppAfterLevel", &CommonGameConfig::RateAppAfterLevel);
    type.Field("MaxKeysCount", &CommonGameConfig::MaxKeysCount);
    type.Field("MinimalKeysForShowWindow", &CommonGameConfig::MinimalKeysForShowWindow);
    type.Field("RewardedAdsCount", &CommonGameConfig::RewardedAdsCount);
    type.Field("WeightForSkin", &CommonGameConfig::WeightForSkin);
    type.Field("MinPercentForAccumulation", &CommonGameConfig::MinPercentForAccumulation);
    // With the default of 17, a step may reach 17 itself.
    type.Field("MaxPercentForAccumulation", &CommonGameConfig::MaxPercentForAccumulation);
    type.Field("AdsChestsMechanicEnabled", &CommonGameConfig::AdsChestsMechanicEnabled);
    type.Field("ShowAdsChestsEveryLevels", &CommonGameConfig::ShowAdsChestsEveryLevels);
    // Can only turn the daily rewards on: the game manager raises its own switch when this is true
    // and leaves the scene's choice alone when it is false.
    type.Field("DailyRewardsEnabled", &CommonGameConfig::DailyRewardsEnabled);
    // A preset that names no provider stays at NoAds.
    type.Field("CurrentAdsProvider", &CommonGameConfig::CurrentAdsProvider);
    type.Field("InterstitialsEnabled", &CommonGameConfig::InterstitialsEnabled);
    type.Field("InterstitialsFrequencyInLevels", &CommonGameConfig::InterstitialsFrequencyInLevels);
    // Whole seconds, as is the delay between two ads; both default to 30.
    type.Field("DelayInSecondsBeforeFirstInterstitialAd",
               &CommonGameConfig::DelayInSecondsBeforeFirstInterstitialAd);
    type.Field("DelayInSecondsBetweenInterstitialAds",
               &CommonGameConfig::DelayInSecondsBetweenInterstitialAds);
    type.Field("LoseAdsMechanic", &CommonGameConfig::LoseAdsMechanic);
    type.Field("WinAdsMechanic", &CommonGameConfig::WinAdsMechanic);
    type.Field("UseSecondarySlotForAccumulatedSkins", &CommonGameConfig::UseSecondarySlotForAccumulatedSkins);
    type.Field("InAppsEnabled", &CommonGameConfig::InAppsEnabled);
    type.Field("ShowSettingsButton", &CommonGameConfig::ShowSettingsButton);
    type.Field("VibrationSettings", &CommonGameConfig::VibrationSettings);
    type.Field("SoundsSettings", &CommonGameConfig::SoundsSettings);
    type.Field("MusicSettings", &CommonGameConfig::MusicSettings);
    type.Field("ShowVibrationSwitcher", &CommonGameConfig::ShowVibrationSwitcher);
    type.Field("RateAppActive", &CommonGameConfig::RateAppActive);
    type.Field("GameProgressIndicator", &CommonGameConfig::GameProgressIndicator);
    type.Field("EnvironmentPrefabsEnabled", &CommonGameConfig::EnvironmentPrefabsEnabled);
}
