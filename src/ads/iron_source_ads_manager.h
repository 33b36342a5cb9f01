// IronSourceAdsManager: the adapter of the IronSource provider, and IronSourceAdsReloader, the
// persistent component meant to run its retry waits. The adapter connects to no SDK: it never
// reports an ad as ready, runs no callback, and its show, load, consent and pause operations have
// no outside effect, so a cohort with this provider runs without advertisements while every caller
// keeps working. Its state is constant; nothing in the game creates the reloader. Main thread only.
#pragma once

#include <string>

#include "core/ads_types.h"
#include "platform/object/component.h"

class IronSourceAdsManager {
public:
    static constexpr const char* ADSRELOADER_OBJECT_NAME = "AdsReloader";

    // The adapter's state is fixed: no SDK reports into it.
    static constexpr bool DebugEnabled = false;
    static constexpr bool WaitingForRewardedShown = false;
    static constexpr bool InterstitialPluginFailed = false;
    static constexpr bool RewardedPluginFailed = false;
    static constexpr bool BannerPluginFailed = false;
    static constexpr float BannerRetryFrequency = 0;
    static constexpr float InterstitialRetryFrequency = 0;

    static bool Initialized() { return false; }
    static bool BannerReady() { return false; }
    static bool InterstitialReady() { return false; }
    static bool RewardedReady() { return false; }

    static void InitializeService(const std::string& appKey, bool isDebug, float bannerRetryFrequency,
                                  float interstitialRetryFrequency, bool preloaderSceneEnabled);
    static void SetConsent(bool status);
    static void StopStartBanner(bool stop);
    static void ShowInterstitial(const AdsCallback& callback);
    static void ShowRewarded(const AdsCallback& callback);
    static void ApplicationOnPaused(bool onPaused);
    static void LoadBanner();
    static void LoadInterstitial();

private:
    static bool NeedPreloadAds();
};

class IronSourceAdsReloader : public platform::Component {
public:
    // Keeps its object across scene changes.
    void Awake() override;
    void BannerRetry();
    void InterstitialRetry();

private:
    platform::Routine Retry(float seconds, const bool& pluginFailed, void (*load)());
};
