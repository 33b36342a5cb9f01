// OmbrixAdsManager: the one place through which the game shows advertisements: interstitials
// between levels, paced by the unscaled real-time clock and by a count of level transitions;
// rewarded videos, whose success callback is where the caller grants the reward; the banner; and
// the publisher's cross-promotion panel. Every call reads the provider, the interstitial switches
// and the no-ads flag afresh from the game manager (nothing is cached) and dispatches to the
// provider's adapter (MoPub, IronSource, Pellam; NoAds shows nothing).
//
// Rewarded contract: the callback runs at most once, on the main thread, after the provider
// reports the video shown and closed. When no video can be shown the call has no effect and the
// callback never runs (no failure callback, no time-out): test RewardedAdsIsAvailable first to
// tell the player.
//
// Static, process-wide state held for one engine run (a launch): no interstitial shown and a
// level counter of 0 at every start; nothing is persisted. Main thread only.
#pragma once

#include "core/ads_provider.h"
#include "core/ads_types.h"

class OmbrixAdsManager {
public:
    // Once per launch after the profile is loaded; the frequency is read from the config at each call.
    static void InterstitialSetup(int delayAfterAppLaunch, int delayAfterLastAds,
                                  int maxGamesBetweenInterstitialAds);
    // Records the launch time on the unscaled clock.
    static void GameStart();
    // At each level transition (not after a skip-or-revive video).
    static void ShowInterstitial();
    static bool RewardedAdsIsAvailable();
    static void ShowRewarded(AdsCallback OnRewardedShown);
    static void RewardedAdsWasShown(AdsPlacement placement);
    static void InterstitialAdsWasShown(AdsPlacement placement);
    // Does nothing (the callback is not run) while the no-ads flag is stored; NoAds runs the callback.
    static void ShowBanner(const AdsCallback& callback = {});
    static void HideBanner();
    static void ShowCrossPromo();
    static void HideCrossPromo();
    static void OnApplicationPause(bool pauseStatus);

    // The pacing state, for tests and the developer overlay.
    static int InterstitialCounter();
    static bool FirstInterstitialDisplayed();
    static double LaunchTime();
    static double LastInterstitialShowTime();

private:
    static bool InterstitialAdsIsAvailable();
    static bool CheckTimeForShowInterstitialAds();
    static void OnShowInterstitialAdsSuccess();
};
