// AdNetwork: the local stand-in for the ad-mediation SDK the MoPub provider talks to. It behaves
// like the SDK behind the same calls: Start answers with a started notification; plug-ins are
// loaded per ad unit; interstitial, rewarded and banner requests are answered after a set latency
// (real time), filled at a set rate or failed with an error text; a shown full-screen ad or banner
// is "on screen" (state the UI may draw) and reports shown and closed. A full-screen ad closes
// when the UI calls CloseFullScreen, or by itself after autoCloseSeconds in headless runs and in
// any run while no UI has claimed the close button (SetUserClosesAds).
//
// Failures on demand (AdNetworkSettings): a fill rate below 1, requests that are never answered,
// rewarded videos that close early, and calls that throw AdNetworkError, as the real SDK's calls
// may. The throw is the one deliberate exception of the platform layer: callers guard these calls.
//
// Every notification is delivered from the frame (the persistent scene's Update), on the main
// thread, never from inside the call that caused it. State and listeners last one engine run;
// settings come from the "ads" section of settings/sdk.json, then the same section of sdk.json in
// the data folder, then the launch overrides (--ads-fill, --ads-latency).
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event/event.h"

namespace platform {

enum class AdKind { Interstitial, Rewarded, Banner };

// Where the SDK places a banner.
enum class AdPosition { TopLeft, TopCenter, TopRight, Centered, BottomLeft, BottomCenter, BottomRight };

// The SDK calls that settings can make throw, named in "throwingCalls" by these names.
enum class AdNetworkCall {
    LoadPlugins,
    RequestInterstitial,
    RequestRewarded,
    RequestBanner,
    ShowInterstitial,
    ShowRewarded,
    DestroyBanner,
    SetConsent
};

class AdNetworkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AdNetworkSettings {
    double fillRate = 1.0;        // share of requests that load, 0..1
    double latencySeconds = 0.5;  // real time from a request to its answer
    double startSeconds = 0.1;    // real time from Start to the started notification
    double autoCloseSeconds = 3;  // a full-screen ad closes itself after this
    bool closeRewardedEarly = false;
    double earlyCloseSeconds = 1;  // with closeRewardedEarly: a rewarded video closes after this
    bool neverAnswer = false;      // requests are taken and never answered
    std::string errorText = "NO_FILL";
    std::vector<AdNetworkCall> throwingCalls;
    std::uint64_t seed = 1;  // of the fill draws, so a run replays
};

// Command-line overrides, applied over both settings files at the start of every run.
struct AdsLaunchOverrides {
    std::optional<double> fillRate;        // --ads-fill F
    std::optional<double> latencySeconds;  // --ads-latency S
};

struct FullScreenAd {
    AdKind kind = AdKind::Interstitial;
    std::string adUnit;
    double shownAt = 0;  // realtimeSinceStartup when it was shown
};

struct BannerAd {
    std::string adUnit;
    AdPosition position = AdPosition::BottomCenter;
    float width = 0;
    float height = 0;
};

// The SDK's notifications for one kind of ad. Loaded carries the ad unit and the ad's height in
// pixels (banners: the banner height); Failed (a load) and ShowFailed (a refused show) the ad unit
// and the error text; Shown and Closed the ad unit (Closed: dismissed interstitial, closed rewarded
// video; banners never close).
struct AdKindEvents {
    Event<const std::string&, float> Loaded;
    Event<const std::string&, const std::string&> Failed;
    Event<const std::string&, const std::string&> ShowFailed;
    Event<const std::string&> Shown;
    Event<const std::string&> Closed;
};

class AdNetwork {
public:
    // Replaces this run's settings (tests and tools); values out of range are clamped with a warning.
    static void Configure(const AdNetworkSettings& settings);
    static const AdNetworkSettings& Settings();
    // Kept for every later run of this process; the app sets them once from its command line.
    static void SetLaunchOverrides(const AdsLaunchOverrides& overrides);
    // The settings as the start of a run reads them: both files, then the launch overrides.
    static AdNetworkSettings LoadSettings();

    static Event<>& OnSdkInitialized();
    static AdKindEvents& Events(AdKind kind);

    // Starts the SDK; the started notification follows after startSeconds. Start on a started SDK
    // notifies again on the next frame (a newly loaded scene's listener hears it too).
    static void Start();
    static bool IsStarted();

    // Requests need the ad unit's plug-in; a request for a unit without one fails with an error text.
    static void LoadPlugins(const std::vector<std::string>& adUnits);
    // The game sends no targeting (keywords, location, customer id); none is taken.
    static void RequestInterstitial(const std::string& adUnit);
    static void RequestRewardedVideo(const std::string& adUnit);
    static void RequestBanner(const std::string& adUnit, AdPosition position, float width, float height);
    // Showing a unit that is not loaded, or while a full-screen ad is up, logs a warning, shows
    // nothing and reports ShowFailed; a loaded unit stays loaded.
    static void ShowInterstitial(const std::string& adUnit);
    static void ShowRewardedVideo(const std::string& adUnit);
    // Throws AdNetworkError when that unit has no banner, as the SDK does.
    static void DestroyBanner(const std::string& adUnit);
    static void SetConsent(bool granted);
    static bool ConsentGranted();

    static bool IsLoaded(AdKind kind, const std::string& adUnit);
    // The full-screen ad on screen, or null.
    static const FullScreenAd* FullScreenOnScreen();
    // The banner on screen, or null.
    static const BannerAd* BannerOnScreen();
    // The close button of the drawn full-screen ad; nothing when none is up.
    static void CloseFullScreen();
    // The UI sets this when it draws full-screen ads with a close button: windowed runs then stop
    // closing them by themselves. Headless runs always close them after autoCloseSeconds.
    static void SetUserClosesAds(bool userCloses);

    // The state of one run (defined with the implementation).
    struct State;
};

// "LoadPlugins", "RequestInterstitial", ... as in AdNetworkCall.
std::string_view AdNetworkCallName(AdNetworkCall call);

}  // namespace platform
