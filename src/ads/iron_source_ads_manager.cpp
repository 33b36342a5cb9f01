/*
 * Keeps callers of the ads working while no ads run: the show, consent, banner and pause calls are
 * empty, so a callback handed to them is not run. The two loads evaluate the no-ads flag and drop
 * the answer. The reloader component waits out a retry time, then calls the matching load unless
 * that kind is marked failed.
 */
#include "ads/iron_source_ads_manager.h"

#include "ads/save_helper.h"
#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"

VANTOR_REGISTER_COMPONENT(IronSourceAdsReloader) {
    type.Method("BannerRetry", &IronSourceAdsReloader::BannerRetry);
    type.Method("InterstitialRetry", &IronSourceAdsReloader::InterstitialRetry);
}

void IronSourceAdsManager::InitializeService(const std::string&, bool, float, float, bool) {}

void IronSourceAdsManager::SetConsent(bool) {}

void IronSourceAdsManager::StopStartBanner(bool) {}

void IronSourceAdsManager::ShowInterstitial(const AdsCallback&) {}

void IronSourceAdsManager::ShowRewarded(const AdsCallback&) {}

void IronSourceAdsManager::ApplicationOnPaused(bool) {}

// Both loads only ask whether ads are wanted: no SDK is there to load from.
void IronSourceAdsManager::LoadBanner() {
    NeedPreloadAds();
}

void IronSourceAdsManager::LoadInterstitial() {
    NeedPreloadAds();
}

bool IronSourceAdsManager::NeedPreloadAds() {
    return !SaveHelper::isNoAdsPurchased();
}

void IronSourceAdsReloader::Awake() {
    platform::DontDestroyOnLoad(gameObject());
}

void IronSourceAdsReloader::BannerRetry() {
    StartRoutine(Retry(IronSourceAdsManager::BannerRetryFrequency, IronSourceAdsManager::BannerPluginFailed,
                       &IronSourceAdsManager::LoadBanner));
}

void IronSourceAdsReloader::InterstitialRetry() {
    StartRoutine(Retry(IronSourceAdsManager::InterstitialRetryFrequency,
                       IronSourceAdsManager::InterstitialPluginFailed,
                       &IronSourceAdsManager::LoadInterstitial));
}

// The flag is a reference to a static member and is read after the wait, so a failure recorded
// while the routine sleeps still cancels the load.
platform::Routine IronSourceAdsReloader::Retry(float seconds, const bool& pluginFailed, void (*load)()) {
    co_await platform::WaitForSeconds{seconds};
    if (!pluginFailed) load();
}
