// MopubAdsManager: the scene singleton of the MoPub provider. It starts the ad network's SDK,
// keeps one interstitial and one rewarded video loaded, re-requests after each show and, after a
// failed load, after a retry wait of game time (forever), and runs the game's callbacks when an
// ad closes; a show the SDK refuses leaves it as it was. A call into the SDK that throws abandons that kind
// of ad for the rest of the process (its ...PluginFailed flag). With the no-ads flag stored, neither
// interstitials nor the banner are loaded at start; rewarded videos always are.
//
// MoPubService: the static facade that the ads manager and consent use for the banner and the
// SDK's consent; it does nothing while the scene has no MopubAdsManager. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/ads_types.h"
#include "core/generic_mb_singletone.h"
#include "platform/routine/routine.h"
#include "platform/sdk/ad_network.h"

class MopubAdsManager : public GenericMBSingletone<MopubAdsManager> {
public:
    static constexpr float BANNER_WIDTH = 320;
    static constexpr float BANNER_HEIGHT = 50;

    // ---- scene settings ----
    bool DebugEnabled = false;
    // Load and request a banner when the SDK starts, and retry failed banner loads.
    bool ShowBanner = false;
    platform::AdPosition BannerPosition = platform::AdPosition::BottomCenter;
    // Plug-ins are loaded for every unit; element 0 is requested and shown.
    std::vector<std::string> InterstitialAdUnitsAndroid;
    std::vector<std::string> RewardedAdUnitsAndroid;
    std::string BannerAdUnitAndroid;
    // iOS counterparts; not read by the game.
    std::vector<std::string> InterstitialAdUnitsIos;
    std::vector<std::string> RewardedAdUnitsIos;
    std::string BannerAdUnitIos;
    float InterstitialRetryFrequency = 5;
    float RewardedRetryFrequency = 5;
    float BannerRetryFrequency = 5;

    // ---- state ----
    // A rewarded video is on screen.
    bool WaitingForRewardedShown = false;
    std::vector<AdsCallback> OnRewardedShownCallback;
    std::vector<AdsCallback> OnInterstitialShownCallback;
    bool InterstitialPluginFailed = false;
    bool RewardedPluginFailed = false;
    bool BannerPluginFailed = false;

    // An interstitial / a rewarded video is loaded and not yet shown.
    bool InterstitialReady() const { return _interstitialReady; }
    bool RewardedReady() const { return _rewardedReady; }

    // The callback runs once, after the interstitial was shown and dismissed; never when none is ready.
    void ShowInterstitial(AdsCallback OnInterstitialShown);
    // The callback runs once, when the video closes (also when closed early); never when refused.
    void ShowRewarded(AdsCallback OnRewardedShown);
    // stop: destroy the banner; otherwise request it (unless the no-ads flag is stored).
    void StopStartBanner(bool stop);

    const std::vector<std::string>& GetIntestitialAdUnits() const { return InterstitialAdUnitsAndroid; }
    const std::vector<std::string>& GetRewardedAdUnits() const { return RewardedAdUnitsAndroid; }
    const std::string& GetBannerAdUnit() const { return BannerAdUnitAndroid; }
    bool NeedPreloadAds() const;

    // Subscribes to the SDK-started notification, then starts the SDK.
    void Start() override;

protected:
    void OnDestroyed() override;

private:
    void OnSdkInitialized();
    void LoadRewarded();
    void LoadInterstitial();
    void LoadBanner();
    void OnInterstitialLoaded();
    void OnRewardedLoaded();
    void OnBannerLoaded(const std::string& adUnit, float height);
    void OnInterstitialFailed(const std::string& adUnit, const std::string& error);
    void OnRewardedFailed(const std::string& adUnit, const std::string& error);
    void OnBannerFailed(const std::string& adUnit, const std::string& error);
    void OnInterstitialShown();
    void OnRewardedShown();
    // A show the SDK refused: the manager goes back to where it was before the show was asked
    // for (the ad still ready if the SDK still has it), and the refused show's callback never runs.
    void OnInterstitialShowFailed(const std::string& error);
    void OnRewardedShowFailed(const std::string& error);
    void RequestInterstitial();
    void RequestRewarded();
    void RequestBanner();
    platform::Routine RetryAfter(float seconds, const bool& kindFailed, void (MopubAdsManager::*request)());
    void DebugLine(const std::string& line) const;

    template <class Event, class Handler>
    void Subscribe(Event& event, Handler handler) {
        platform::ListenerToken token = event.AddListener(std::move(handler));
        _unsubscribes.push_back([&event, token] { event.RemoveListener(token); });
    }

    bool _interstitialReady = false;
    bool _rewardedReady = false;
    std::vector<std::function<void()>> _unsubscribes;
};

class MoPubService {
public:
    // Grants or revokes the SDK's consent while consent is enabled and the manager exists.
    static void SetConsent(bool consent);
    static void ShowBanner();
    static void HideBanner();
};
