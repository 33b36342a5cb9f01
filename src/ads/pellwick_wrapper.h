// PellwickWrapper: the game's seam to the publisher's SDK, used while the active provider is
// Pellam. It connects to nothing: every query answers false, no callback handed to it is ever
// run and no operation has an effect, so a Pellam cohort runs without advertisements.
#pragma once

#include <functional>
#include <string>

#include "core/ads_types.h"

class PellwickWrapper {
public:
    static bool IsInterstitialAvailable() { return false; }
    static bool IsRewardedVideoAvailable() { return false; }
    static void ShowInterstitial(const AdsCallback&) {}
    static void ShowRewarded(const AdsCallback&) {}
    static void ShowBanner() {}
    static void HideBanner() {}
    static void ShowCrossPromo() {}
    static void HideCrossPromo() {}
    static void SetInterstitialAdsDisplayConditions(int, int, int) {}
    static void OnGameStarted(const std::string&) {}
    static void OnGameFinished(bool, int, const std::string&) {}
    static void Purchase(const std::string&) {}
    static void RestorePurchases() {}
    static void EnablePremium() {}
    static void WithdrawConsent() {}
    static void ShowGDPRBanner() {}
    static void RequestGdprApplicability(const std::function<void(bool)>&) {}
};
