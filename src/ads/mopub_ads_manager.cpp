/*
 * Turns ad network events into a load, show and reload cycle for interstitials and rewarded
 * videos, and into a simpler request and retry cycle for the banner. The SDK-started event leads
 * to the three Load methods, which attach the listeners and make the first request; the Request
 * methods make the later ones. A loaded event sets the ready flag, a show uses it up, and a close
 * runs the stored callbacks and requests the next ad. A call that throws sets the failure flag of
 * its kind, which the Request methods and the retry wait test before doing anything.
 */
#include "ads/mopub_ads_manager.h"

#include <exception>
#include <sstream>

#include "ads/ads_services.h"
#include "ads/save_helper.h"
#include "platform/log/debug.h"
#include "platform/reflect/registry.h"

using platform::AdKind;
using platform::AdNetwork;
using platform::Debug;

// Only the scene settings are registered. The ready flags, failure flags and callback lists are
// left out, so scene data cannot set them. The strings are the names under which the settings are
// read, so they must stay in step with that data.
VANTOR_REGISTER_COMPONENT(MopubAdsManager) {
    type.Field("DebugEnabled", &MopubAdsManager::DebugEnabled);
    type.Field("ShowBanner", &MopubAdsManager::ShowBanner);
    type.Field("BannerPosition", &MopubAdsManager::BannerPosition);
    type.Field("InterstitialAdUnitsAndroid", &MopubAdsManager::InterstitialAdUnitsAndroid);
    type.Field("RewardedAdUnitsAndroid", &MopubAdsManager::RewardedAdUnitsAndroid);
    type.Field("BannerAdUnitAndroid", &MopubAdsManager::BannerAdUnitAndroid);
    type.Field("InterstitialAdUnitsIos", &MopubAdsManager::InterstitialAdUnitsIos);
    type.Field("RewardedAdUnitsIos", &MopubAdsManager::RewardedAdUnitsIos);
    type.Field("BannerAdUnitIos", &MopubAdsManager::BannerAdUnitIos);
    type.Field("InterstitialRetryFrequency", &MopubAdsManager::InterstitialRetryFrequency);
    type.Field("RewardedRetryFrequency", &MopubAdsManager::RewardedRetryFrequency);
    type.Field("BannerRetryFrequency", &MopubAdsManager::BannerRetryFrequency);
}

namespace {

// A failure line: always written, with the exception's text after it.
void FailureLine(const char* line, const std::exception& error) {
    Debug::Log(std::string(line) + ": " + error.what());
}

// With kind "banner", unit "u1", error "no fill" and wait 5 the result is "MoPub banner failed u1
// : no fill. Retrying banner request in 5 sec".
std::string FailedLoadLine(const char* kind, const std::string& adUnit, const std::string& error,
                           float wait) {
    std::ostringstream line;
    line << "MoPub " << kind << " failed " << adUnit << " : " << error << ". Retrying " << kind
         << " request in " << wait << " sec";
    return line.str();
}

}  // namespace

// Reads the stored flag on each call, so a purchase made during play counts from the next call on.
// RequestBanner asks it every time; for interstitials only the first load at SDK start does.
bool MopubAdsManager::NeedPreloadAds() const {
    return !SaveHelper::isNoAdsPurchased();
}

void MopubAdsManager::Start() {
    // Subscribing comes first so that a notification raised while Start is still running is not
    // missed.
    Subscribe(AdNetwork::OnSdkInitialized(), [this] { OnSdkInitialized(); });
    AdNetwork::Start();
}

void MopubAdsManager::OnDestroyed() {
    // The listeners live in the ad network's state, which outlives the scene that holds this component.
    for (const auto& unsubscribe : _unsubscribes) unsubscribe();
    // Each entry refers to its event and holds one listener token. Emptying the list keeps a
    // second call from removing the same tokens again.
    _unsubscribes.clear();
}

// The switch is tested here, after the caller has already built the text.
void MopubAdsManager::DebugLine(const std::string& line) const {
    if (DebugEnabled) Debug::Log(line);
}

void MopubAdsManager::OnSdkInitialized() {
    DebugLine("MoPub initialization success");
    // Rewarded videos are loaded outside the no-ads test below, because that flag does not remove
    // them.
    LoadRewarded();
    if (NeedPreloadAds()) {
        LoadInterstitial();
        if (ShowBanner) LoadBanner();
    }
    if (ads_services::ConsentFlowOn()) MoPubService::SetConsent(ads_services::ConsentGiven());
}

// Meant to run once, from OnSdkInitialized: each call attaches another set of listeners, and a
// doubled Closed listener would request twice per show. Later loads go through RequestRewarded,
// which attaches nothing.
void MopubAdsManager::LoadRewarded() {
    try {
        if (!RewardedAdUnitsAndroid.empty()) AdNetwork::LoadPlugins(RewardedAdUnitsAndroid);
        platform::AdKindEvents& rewarded = AdNetwork::Events(AdKind::Rewarded);
        // Loaded and Failed are attached before the request below, so an answer that arrives
        // during that call still reaches the manager.
        Subscribe(rewarded.Loaded, [this](const std::string&, float) { OnRewardedLoaded(); });
        Subscribe(rewarded.Failed, [this](const std::string& adUnit, const std::string& error) {
            OnRewardedFailed(adUnit, error);
        });
        DebugLine("MoPub requesting rewarded");
        if (!RewardedAdUnitsAndroid.empty()) AdNetwork::RequestRewardedVideo(RewardedAdUnitsAndroid[0]);
        Subscribe(rewarded.Closed, [this](const std::string&) { OnRewardedShown(); });
        Subscribe(rewarded.ShowFailed,
                  [this](const std::string&, const std::string& error) { OnRewardedShowFailed(error); });
    } catch (const std::exception& error) {
        // Ends later requests of this kind. Listeners attached before the exception stay until
        // OnDestroyed removes them.
        RewardedPluginFailed = true;
        FailureLine("Mopub initialization failed on load rewarded plugin", error);
    }
}

void MopubAdsManager::LoadInterstitial() {
    try {
        if (!InterstitialAdUnitsAndroid.empty()) AdNetwork::LoadPlugins(InterstitialAdUnitsAndroid);
        platform::AdKindEvents& interstitial = AdNetwork::Events(AdKind::Interstitial);
        Subscribe(interstitial.Loaded, [this](const std::string&, float) { OnInterstitialLoaded(); });
        Subscribe(interstitial.Failed, [this](const std::string& adUnit, const std::string& error) {
            OnInterstitialFailed(adUnit, error);
        });
        DebugLine("MoPub requesting interstitial");
        if (!InterstitialAdUnitsAndroid.empty())
            AdNetwork::RequestInterstitial(InterstitialAdUnitsAndroid[0]);
        Subscribe(interstitial.Closed, [this](const std::string&) { OnInterstitialShown(); });
        Subscribe(interstitial.ShowFailed,
                  [this](const std::string&, const std::string& error) { OnInterstitialShowFailed(error); });
    } catch (const std::exception& error) {
        InterstitialPluginFailed = true;
        FailureLine("Mopub initialization failed on load interstitial plugin", error);
    }
}

// The banner has no ready flag and no callbacks, so only Loaded and Failed are listened to; the
// loaded event does no more than write a debug line.
void MopubAdsManager::LoadBanner() {
    try {
        // LoadPlugins takes a list, so the single unit is wrapped in one.
        if (!BannerAdUnitAndroid.empty()) AdNetwork::LoadPlugins({BannerAdUnitAndroid});
        platform::AdKindEvents& banner = AdNetwork::Events(AdKind::Banner);
        Subscribe(banner.Loaded,
                  [this](const std::string& adUnit, float height) { OnBannerLoaded(adUnit, height); });
        Subscribe(banner.Failed, [this](const std::string& adUnit, const std::string& error) {
            OnBannerFailed(adUnit, error);
        });
        DebugLine("MoPub requesting banner");
        AdNetwork::RequestBanner(BannerAdUnitAndroid, BannerPosition, BANNER_WIDTH, BANNER_HEIGHT);
    } catch (const std::exception& error) {
        BannerPluginFailed = true;
        FailureLine("Mopub initialization failed on load banner plugin", error);
    }
}

void MopubAdsManager::OnInterstitialLoaded() {
    DebugLine("MoPub interstitial loaded");
    // ShowInterstitial clears this again when it uses the ad.
    _interstitialReady = true;
}

void MopubAdsManager::OnRewardedLoaded() {
    DebugLine("MoPub rewarded loaded");
    _rewardedReady = true;
}

void MopubAdsManager::OnBannerLoaded(const std::string& adUnit, float height) {
    std::ostringstream line;
    line << "MoPub banner loaded: " << adUnit << " - " << height;
    DebugLine(line.str());
}

// A failed load goes round in a loop: wait, request, and back here if that request fails too. With
// the default of 5 the next request goes out 5 seconds later. The loop ends when a load succeeds
// or the failure flag is set.
void MopubAdsManager::OnInterstitialFailed(const std::string& adUnit, const std::string& error) {
    DebugLine(FailedLoadLine("interstitial", adUnit, error, InterstitialRetryFrequency));
    if (!InterstitialAdUnitsAndroid.empty())
        StartRoutine(RetryAfter(InterstitialRetryFrequency, InterstitialPluginFailed,
                                &MopubAdsManager::RequestInterstitial));
}

void MopubAdsManager::OnRewardedFailed(const std::string& adUnit, const std::string& error) {
    DebugLine(FailedLoadLine("rewarded", adUnit, error, RewardedRetryFrequency));
    if (!RewardedAdUnitsAndroid.empty())
        StartRoutine(
            RetryAfter(RewardedRetryFrequency, RewardedPluginFailed, &MopubAdsManager::RequestRewarded));
}

void MopubAdsManager::OnBannerFailed(const std::string& adUnit, const std::string& error) {
    DebugLine(FailedLoadLine("banner", adUnit, error, BannerRetryFrequency));
    // With the ShowBanner setting off, a banner requested through MoPubService gets no retry after
    // a failed load.
    if (ShowBanner && !BannerAdUnitAndroid.empty())
        StartRoutine(RetryAfter(BannerRetryFrequency, BannerPluginFailed, &MopubAdsManager::RequestBanner));
}

// The flag is taken by reference so that its value after the wait decides, not the one at the
// start: a kind abandoned in the meantime is not requested again. The argument must therefore
// outlive the wait, as the manager's own members do; a temporary would dangle once the routine
// suspends.
platform::Routine MopubAdsManager::RetryAfter(float seconds, const bool& kindFailed,
                                              void (MopubAdsManager::*request)()) {
    co_await platform::WaitForSeconds{seconds};
    if (!kindFailed) (this->*request)();
}

void MopubAdsManager::ShowInterstitial(AdsCallback OnInterstitialShown) {
    // Testing the list as well keeps the [0] below within range. A refused call drops its callback
    // without running it.
    if (!_interstitialReady || InterstitialAdUnitsAndroid.empty()) {
        DebugLine("MoPub showing interstitial failed: ad not ready");
        return;
    }
    // Cleared before the SDK is called, so a second show is refused until another load is
    // reported.
    _interstitialReady = false;
    try {
        // Stored before the show, so a close reported during the call below already finds it.
        OnInterstitialShownCallback.push_back(std::move(OnInterstitialShown));
        DebugLine("MoPub showing interstitial");
        AdNetwork::ShowInterstitial(InterstitialAdUnitsAndroid[0]);
    } catch (const std::exception& error) {
        InterstitialPluginFailed = true;
        FailureLine("Interstitial show failed, aborting any interstitial", error);
    }
}

void MopubAdsManager::OnInterstitialShown() {
    DebugLine("MoPub interstitial shown");
    // Taken out first: a callback that asks for another interstitial must not be run or dropped here.
    std::vector<AdsCallback> callbacks;
    callbacks.swap(OnInterstitialShownCallback);
    for (const AdsCallback& callback : callbacks) {
        // A caller may pass an empty callback; it is stored like the others and skipped here.
        if (callback) callback();
    }
    RequestInterstitial();
}

void MopubAdsManager::ShowRewarded(AdsCallback OnRewardedShown) {
    if (!_rewardedReady || RewardedAdUnitsAndroid.empty()) {
        DebugLine("MoPub showing rewarded failed: ad not ready");
        return;
    }
    // Readiness alone is not enough: a loaded event during a show sets the ready flag again, and a
    // second video could then start over the first.
    if (WaitingForRewardedShown) {
        DebugLine("MoPub prevented from showing rewarded multiple times");
        return;
    }
    // Flag, callback and ready state are all set before the SDK call, because the closed and
    // refused handlers reset them. If either ran during the call and the flag were set afterwards,
    // it would stay set and block later videos.
    WaitingForRewardedShown = true;
    OnRewardedShownCallback.push_back(std::move(OnRewardedShown));
    _rewardedReady = false;
    try {
        DebugLine("MoPub showing rewarded");
        AdNetwork::ShowRewardedVideo(RewardedAdUnitsAndroid[0]);
    } catch (const std::exception& error) {
        // The waiting flag stays set: no later rewarded video is shown in this process.
        RewardedPluginFailed = true;
        FailureLine("Rewarded show failed, aborting any rewarded", error);
    }
}

void MopubAdsManager::OnRewardedShown() {
    DebugLine("MoPub rewarded shown");
    // Each callback runs once: the list is emptied before any of them runs.
    std::vector<AdsCallback> callbacks;
    callbacks.swap(OnRewardedShownCallback);
    for (const AdsCallback& callback : callbacks) {
        if (callback) callback();
    }
    // Cleared only after the callbacks, so a callback that asks for another rewarded video is
    // refused.
    WaitingForRewardedShown = false;
    RequestRewarded();
}

void MopubAdsManager::OnInterstitialShowFailed(const std::string& error) {
    Debug::Log("MoPub interstitial show failed: " + error);
    // Without this the refused show's callback would run when a later interstitial closes.
    OnInterstitialShownCallback.clear();
    // ShowInterstitial has already cleared the flag, so the SDK is asked whether the ad is still
    // there. If it is, the flag returns to true and nothing is requested; if not, a new load
    // starts. The empty test comes first so that [0] is not read from an empty list.
    _interstitialReady = !InterstitialAdUnitsAndroid.empty() &&
                         AdNetwork::IsLoaded(AdKind::Interstitial, InterstitialAdUnitsAndroid[0]);
    if (!_interstitialReady) RequestInterstitial();
}

void MopubAdsManager::OnRewardedShowFailed(const std::string& error) {
    Debug::Log("MoPub rewarded show failed: " + error);
    OnRewardedShownCallback.clear();
    // No close is awaited for a refused video, so the flag is released here; otherwise
    // ShowRewarded would turn down the calls that follow.
    WaitingForRewardedShown = false;
    _rewardedReady =
        !RewardedAdUnitsAndroid.empty() && AdNetwork::IsLoaded(AdKind::Rewarded, RewardedAdUnitsAndroid[0]);
    if (!_rewardedReady) RequestRewarded();
}

// Used after a close, after a refused show and after a retry wait. It returns at once; the outcome
// arrives later as a Loaded or Failed event.
void MopubAdsManager::RequestInterstitial() {
    if (InterstitialPluginFailed || InterstitialAdUnitsAndroid.empty()) return;
    try {
        DebugLine("MoPub requesting interstitial");
        AdNetwork::RequestInterstitial(InterstitialAdUnitsAndroid[0]);
    } catch (const std::exception& error) {
        InterstitialPluginFailed = true;
        FailureLine("Interstitial request failed, aborting any interstitial", error);
    }
}

// Does not look at the no-ads flag, in line with the first load.
void MopubAdsManager::RequestRewarded() {
    if (RewardedPluginFailed || RewardedAdUnitsAndroid.empty()) return;
    try {
        DebugLine("MoPub requesting rewarded");
        AdNetwork::RequestRewardedVideo(RewardedAdUnitsAndroid[0]);
    } catch (const std::exception& error) {
        RewardedPluginFailed = true;
        FailureLine("Rewarded request failed, aborting any rewarded", error);
    }
}

// Also the banner retry: a retry that comes due after the no-ads purchase must not bring the banner back.
void MopubAdsManager::RequestBanner() {
    if (BannerPluginFailed || !NeedPreloadAds()) return;
    try {
        AdNetwork::RequestBanner(BannerAdUnitAndroid, BannerPosition, BANNER_WIDTH, BANNER_HEIGHT);
    } catch (const std::exception& error) {
        BannerPluginFailed = true;
        FailureLine("Mopub failed on request banner, aborting any banners", error);
    }
}

// Stopping skips the no-ads test, so a banner already on screen can still be removed after the
// purchase.
void MopubAdsManager::StopStartBanner(bool stop) {
    if (BannerPluginFailed) return;
    if (!stop) {
        RequestBanner();
        return;
    }
    try {
        AdNetwork::DestroyBanner(BannerAdUnitAndroid);
    } catch (const std::exception&) {
        // Not counted as a failure of the banner kind: the flag stays clear, and the banner can be
        // requested again later.
        DebugLine("Destroying banner failed - may be banner was missing");
    }
}

// An exception here sets no failure flag, so ads go on loading even when the SDK did not take the
// consent.
void MoPubService::SetConsent(bool consent) {
    if (!ads_services::ConsentFlowOn() || !MopubAdsManager::InstanceExist()) return;
    try {
        AdNetwork::SetConsent(consent);
    } catch (const std::exception& error) {
        FailureLine(consent ? "MoPub granting consent failed" : "MoPub revoking consent failed", error);
    }
}

// Requests a banner even when the manager's ShowBanner setting is off; that setting governs only
// the load at start and the retries.
void MoPubService::ShowBanner() {
    if (MopubAdsManager* manager = MopubAdsManager::Instance()) manager->StopStartBanner(false);
}

void MoPubService::HideBanner() {
    if (MopubAdsManager* manager = MopubAdsManager::Instance()) manager->StopStartBanner(true);
}
