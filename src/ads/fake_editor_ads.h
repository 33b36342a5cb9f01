// Development stand-ins of the ad overlays: a banner strip and a full-screen ad with a close
// button, drawn by the UI. Each is a persistent overlay created from its template by
// CreateInstance; nothing in the shipped game creates them (the ads manager creates none), and the
// settings switch FakeEditorAdsEnabled belongs to them. Main thread only.
#pragma once

#include "core/ads_provider.h"
#include "core/ads_types.h"
#include "core/persistent_singleton.h"
#include "platform/object/game_object.h"
#include "platform/object/object.h"
#include "platform/ui/graphic.h"

class OmbrixFakeBannerEditorAdsCanvas : public PersistentSingleton<OmbrixFakeBannerEditorAdsCanvas> {
public:
    static constexpr const char* TEMPLATE_PATH = "prefabs/fake_banner_ads";

    platform::Ref<platform::GameObject> Overlay;

    // The overlay, created from its template on first use; null (and an error) without the template.
    static OmbrixFakeBannerEditorAdsCanvas* CreateInstance();
    void ShowBanner();
    void HideBanner();
};

class OmbrixFakeFSEditorAdsCanvas : public PersistentSingleton<OmbrixFakeFSEditorAdsCanvas> {
public:
    static constexpr const char* TEMPLATE_PATH = "prefabs/fake_fullscreen_ads";

    platform::Ref<platform::GameObject> Overlay;
    platform::Ref<platform::GameObject> InterstitialPanel;
    platform::Ref<platform::GameObject> RewardedPanel;
    platform::Ref<platform::Text> ProviderLabel;

    static OmbrixFakeFSEditorAdsCanvas* CreateInstance();
    // Shows the overlay with the interstitial panel and remembers the callback for the close button.
    void ShowInterstitial(AdsProvider provider, AdsCallback OnShown);
    void ShowRewarded(AdsProvider provider, AdsCallback OnShown);
    // The close button: hides the overlay, then runs the remembered callback once.
    void Close_GUIAction();

private:
    void Show(bool rewarded, AdsProvider provider, AdsCallback OnShown);
    AdsCallback _onShown;
};

// "NoAds", "IronSource", "MoPub", "Pellam".
const char* AdsProviderName(AdsProvider provider);
