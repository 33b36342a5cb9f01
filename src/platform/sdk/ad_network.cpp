/*
 * Simulates an ad SDK in memory for one engine run. Calls change the run's State and mostly return
 * at once; State::Tick later compares real time with the stored deadlines and sends the start
 * notification, request answers, refused shows, and shown and closed events. An ad unit must be
 * named to LoadPlugins before its request can fill, and an interstitial or rewarded unit must be
 * loaded before it can be shown, while a banner goes on screen as soon as it loads. Settings pass
 * through Sanitized before State uses them, so the timing and fill code can rely on finite values
 * in range.
 */
#include "platform/sdk/ad_network.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/app/engine.h"
#include "platform/input/input.h"
#include "platform/log/debug.h"
#include "platform/random/random.h"
#include "platform/reflect/registry.h"
#include "platform/sdk/run_state.h"
#include "platform/sdk/sdk_config.h"
#include "platform/time/time.h"

// The numbers follow the declaration order of AdPosition, 0 for TopLeft up to 6 for BottomRight,
// so a change to the enum has to be repeated here.
VANTOR_REGISTER_ENUM(platform::AdPosition, {"TopLeft", 0}, {"TopCenter", 1}, {"TopRight", 2}, {"Centered", 3},
                     {"BottomLeft", 4}, {"BottomCenter", 5}, {"BottomRight", 6});

namespace platform {
namespace {

// CallNamed searches this list, so a call left out of it could not be named in the settings.
constexpr std::array kCalls = {AdNetworkCall::LoadPlugins,      AdNetworkCall::RequestInterstitial,
                               AdNetworkCall::RequestRewarded,  AdNetworkCall::RequestBanner,
                               AdNetworkCall::ShowInterstitial, AdNetworkCall::ShowRewarded,
                               AdNetworkCall::DestroyBanner,    AdNetworkCall::SetConsent};
constexpr const char* kSection = "ads";
// As a deadline, infinity is never reached: now >= kNever stays false for every finite time.
constexpr double kNever = std::numeric_limits<double>::infinity();

// Set from the command line before an engine starts; every engine of the process reads them.
AdsLaunchOverrides& LaunchOverrides() {
    // A function-local static outlives each engine run, unlike State, which belongs to one run.
    static AdsLaunchOverrides overrides;
    return overrides;
}

// Rejects NaN and infinity as well as negative values, and returns the fallback rather than
// clamping to 0; zero itself is accepted.
double NonNegative(double value, double fallback, const char* name) {
    if (std::isfinite(value) && value >= 0) return value;
    Debug::LogWarning(std::string("Ad network setting ") + name + " must be a finite value >= 0; using " +
                      std::to_string(fallback));
    return fallback;
}

// A finite fill rate outside 0..1 moves to the nearer end, so 1.5 becomes 1 and -0.2 becomes 0.
// NaN or infinity has no nearer end and takes the default.
AdNetworkSettings Sanitized(AdNetworkSettings settings) {
    AdNetworkSettings defaults;
    if (!std::isfinite(settings.fillRate) || settings.fillRate < 0 || settings.fillRate > 1) {
        double clamped =
            std::isfinite(settings.fillRate) ? std::clamp(settings.fillRate, 0.0, 1.0) : defaults.fillRate;
        Debug::LogWarning("Ad network fill rate must be within 0..1; using " + std::to_string(clamped));
        settings.fillRate = clamped;
    }
    settings.latencySeconds = NonNegative(settings.latencySeconds, defaults.latencySeconds, "latencySeconds");
    settings.startSeconds = NonNegative(settings.startSeconds, defaults.startSeconds, "startSeconds");
    settings.autoCloseSeconds =
        NonNegative(settings.autoCloseSeconds, defaults.autoCloseSeconds, "autoCloseSeconds");
    settings.earlyCloseSeconds =
        NonNegative(settings.earlyCloseSeconds, defaults.earlyCloseSeconds, "earlyCloseSeconds");
    return settings;
}

std::optional<AdNetworkCall> CallNamed(std::string_view name) {
    for (AdNetworkCall call : kCalls) {
        if (AdNetworkCallName(call) == name) return call;
    }
    return std::nullopt;
}

// Without the member the list stays as it was, and a value that is not an array is reported and
// ignored. An array replaces the whole list; entries that are not strings or name no known call
// are logged and skipped.
void ReadThrowingCalls(const nlohmann::json& section, AdNetworkSettings& settings) {
    auto member = section.find("throwingCalls");
    if (member == section.end()) return;
    if (!member->is_array()) {
        ReportBadSdkValue(kSection, "throwingCalls");
        return;
    }
    settings.throwingCalls.clear();
    for (const nlohmann::json& name : *member) {
        std::optional<AdNetworkCall> call =
            name.is_string() ? CallNamed(name.get<std::string>()) : std::nullopt;
        if (call)
            settings.throwingCalls.push_back(*call);
        else
            Debug::LogError("sdk.json: \"ads\" throwingCalls names an unknown call: " + name.dump());
    }
}

// No running engine counts as headless, so Show still gives the ad a finite closing time.
bool Headless() {
    Engine* engine = Engine::Current();
    return !engine || engine->options().headless;
}

}  // namespace

struct AdNetwork::State {
    // A request moves a unit from Idle to Requested; its answer moves it to Loaded, or back to
    // Idle on failure. Showing a full-screen ad or destroying a banner also returns it to Idle.
    enum class Status { Idle, Requested, Loaded };
    struct Unit {
        AdKind kind;
        std::string adUnit;
        Status status = Status::Idle;
        // Real time from which Tick may answer; it has meaning only while the status is Requested.
        double answerAt = 0;
        BannerAd banner;  // the requested placement, for banners
    };

    // Must stay declared before fills, because members are initialized in declaration order and
    // fills takes its seed from here.
    AdNetworkSettings settings = Sanitized(AdNetwork::LoadSettings());
    RandomGenerator fills{settings.seed};
    Event<> sdkInitialized;
    // Indexed by the numeric value of AdKind, so a new kind needs a larger array.
    std::array<AdKindEvents, 3> events;
    bool started = false;
    bool startedPending = false;
    double startedAt = 0;
    std::vector<std::string> plugins;
    std::vector<Unit> units;
    std::optional<FullScreenAd> fullScreen;
    // Set by Show until the Shown event has been sent, so that Closed cannot overtake it.
    bool shownPending = false;
    struct RefusedShow {
        AdKind kind;
        std::string adUnit;
        std::string reason;
    };
    // Refusals wait here because Show must not call listeners itself; Tick delivers them.
    std::vector<RefusedShow> refusedShows;
    double closeAt = 0;
    std::optional<BannerAd> banner;
    // Only stored and handed back by ConsentGranted; requests and shows do not look at it.
    bool consent = false;
    bool userClosesAds = false;

    static void Tick(State& state);

    AdKindEvents& EventsOf(AdKind kind) { return events[static_cast<std::size_t>(kind)]; }
    // Adds an idle unit on first use. The returned reference lasts only until another unit is
    // added, since the vector may then move its elements.
    Unit& UnitOf(AdKind kind, const std::string& adUnit) {
        if (Unit* unit = FindUnit(kind, adUnit)) return *unit;
        units.push_back({kind, adUnit, Status::Idle, 0, {}});
        return units.back();
    }
    // Kind and name together identify a unit, so the same name used for an interstitial and a
    // banner gives two independent units.
    Unit* FindUnit(AdKind kind, const std::string& adUnit) {
        auto found = std::find_if(units.begin(), units.end(), [&](const Unit& unit) {
            return unit.kind == kind && unit.adUnit == adUnit;
        });
        return found == units.end() ? nullptr : &*found;
    }
    // Callers run this before changing anything, so a call that throws leaves the state as it was.
    void ThrowIfConfigured(AdNetworkCall call) const {
        if (std::find(settings.throwingCalls.begin(), settings.throwingCalls.end(), call) !=
            settings.throwingCalls.end())
            throw AdNetworkError(std::string("AdNetwork.") + std::string(AdNetworkCallName(call)) +
                                 " failed");
    }
    // A repeated request while one is in flight is dropped along with its placement, and the first
    // deadline stands. Requesting a loaded unit puts it back to Requested, so it cannot be shown
    // until the new answer. With a latency of 0.5, a request at 10.0 is answered by the first Tick
    // at or after 10.5.
    void Request(AdKind kind, const std::string& adUnit, const BannerAd& placement = {}) {
        Unit& unit = UnitOf(kind, adUnit);
        if (unit.status == Status::Requested) return;  // one request in flight per unit
        unit.status = Status::Requested;
        unit.answerAt =
            settings.neverAnswer ? kNever : Time::realtimeSinceStartup() + settings.latencySeconds;
        unit.banner = placement;
    }
    bool HasPlugin(const std::string& adUnit) const {
        return std::find(plugins.begin(), plugins.end(), adUnit) != plugins.end();
    }
    // At a rate of 1 no random number is drawn, so the seeded sequence advances only for lower
    // rates. At 0.25, a draw of 0.2 fills and 0.3 does not.
    bool DrawFill() {
        return settings.fillRate >= 1 || fills.NextUnit() < static_cast<float>(settings.fillRate);
    }
    void Answer(std::size_t index);
    void Show(AdKind kind, const std::string& adUnit);
    // Logs the refusal and reports it on the next frame.
    void RefuseShow(AdKind kind, const std::string& adUnit, const std::string& reason);
    void CloseFullScreen();
};

void AdNetwork::State::Answer(std::size_t index) {
    Unit& unit = units[index];
    // Kind and name are copied because a listener may request a new unit, which can move the
    // vector's elements and leave the unit reference dangling.
    AdKind kind = unit.kind;
    std::string adUnit = unit.adUnit;
    std::string error;
    // The checks run in this order so that a request without a name or plug-in fails without using
    // up a fill draw.
    if (adUnit.empty())
        error = "no ad unit";
    else if (!HasPlugin(adUnit))
        error = "no plug-in loaded for ad unit " + adUnit;
    else if (!DrawFill())
        error = settings.errorText;
    // The status is settled before any listener runs, so a listener may request the unit again or
    // show it from within the event.
    unit.status = error.empty() ? Status::Loaded : Status::Idle;
    if (!error.empty()) {
        EventsOf(kind).Failed.Invoke(adUnit, error);
        return;
    }
    float height = static_cast<float>(Screen::height());
    // A banner needs no show call: loading puts it on screen, replacing any banner already there.
    // Its requested height is reported in place of the screen height.
    if (kind == AdKind::Banner) {
        banner = unit.banner;
        height = unit.banner.height;
    }
    EventsOf(kind).Loaded.Invoke(adUnit, height);
}

void AdNetwork::State::Show(AdKind kind, const std::string& adUnit) {
    ThrowIfConfigured(kind == AdKind::Rewarded ? AdNetworkCall::ShowRewarded
                                               : AdNetworkCall::ShowInterstitial);
    Unit* unit = FindUnit(kind, adUnit);
    // Checked before the unit's own status, so a second show gets this reason whether or not its
    // unit is loaded.
    if (fullScreen) {
        RefuseShow(kind, adUnit, "a full-screen ad is already on screen");
        return;
    }
    if (!unit || unit->status != Status::Loaded) {
        RefuseShow(kind, adUnit, "the ad unit is not loaded");
        return;
    }
    unit->status = Status::Idle;  // a shown ad is used up
    double now = Time::realtimeSinceStartup();
    fullScreen = FullScreenAd{kind, adUnit, now};
    shownPending = true;
    // closeRewardedEarly applies even when the UI claims the close button; otherwise a windowed
    // run with userClosesAds waits for CloseFullScreen. With the default times, an ad shown at
    // 20.0 closes from 23.0, or from 21.0 when early.
    bool early = kind == AdKind::Rewarded && settings.closeRewardedEarly;
    bool selfClosing = early || Headless() || !userClosesAds;
    closeAt = selfClosing ? now + (early ? settings.earlyCloseSeconds : settings.autoCloseSeconds) : kNever;
}

void AdNetwork::State::RefuseShow(AdKind kind, const std::string& adUnit, const std::string& reason) {
    Debug::LogWarning("AdNetwork: " + adUnit + " is not shown: " + reason);
    refusedShows.push_back({kind, adUnit, reason});
}

void AdNetwork::State::CloseFullScreen() {
    if (!fullScreen) return;
    // The ad is moved out and the slot emptied before any event goes out, so a listener of Closed
    // can show the next ad at once.
    FullScreenAd closed = std::move(*fullScreen);
    fullScreen.reset();
    if (shownPending) {  // closed within the frame it was shown: shown still comes first
        shownPending = false;
        EventsOf(closed.kind).Shown.Invoke(closed.adUnit);
    }
    EventsOf(closed.kind).Closed.Invoke(closed.adUnit);
}

// The order matters: answers come before shows, so an ad shown from a Loaded listener is reported
// as shown in the same pass, and Shown goes out before the closing time is checked.
void AdNetwork::State::Tick(State& state) {
    double now = Time::realtimeSinceStartup();
    if (state.startedPending && now >= state.startedAt) {
        state.startedPending = false;
        state.started = true;
        state.sdkInitialized.Invoke();
    }
    // By index: listeners may request again, which can add units.
    for (std::size_t i = 0; i < state.units.size(); ++i) {
        if (state.units[i].status == Status::Requested && now >= state.units[i].answerAt) state.Answer(i);
    }
    // Taken out first: a listener may ask to show again.
    std::vector<RefusedShow> refused;
    refused.swap(state.refusedShows);
    for (const RefusedShow& show : refused)
        state.EventsOf(show.kind).ShowFailed.Invoke(show.adUnit, show.reason);
    if (state.fullScreen && state.shownPending) {
        state.shownPending = false;
        state.EventsOf(state.fullScreen->kind).Shown.Invoke(state.fullScreen->adUnit);
    }
    // The ad is tested again because a Shown listener may have closed it already.
    if (state.fullScreen && now >= state.closeAt) state.CloseFullScreen();
}

// Reseeding restarts the fill draws from the beginning. Requests in flight and an ad on screen
// keep the deadlines they were given under the old settings.
void AdNetwork::Configure(const AdNetworkSettings& settings) {
    State& state = RunState<State>();
    state.settings = Sanitized(settings);
    state.fills.Seed(state.settings.seed);
}

const AdNetworkSettings& AdNetwork::Settings() {
    return RunState<State>().settings;
}

void AdNetwork::SetLaunchOverrides(const AdsLaunchOverrides& overrides) {
    LaunchOverrides() = overrides;
}

AdNetworkSettings AdNetwork::LoadSettings() {
    AdNetworkSettings settings;
    nlohmann::json section = LoadSdkSection(kSection);
    ReadSdkValue(section, kSection, "fillRate", settings.fillRate);
    ReadSdkValue(section, kSection, "latencySeconds", settings.latencySeconds);
    ReadSdkValue(section, kSection, "startSeconds", settings.startSeconds);
    ReadSdkValue(section, kSection, "autoCloseSeconds", settings.autoCloseSeconds);
    ReadSdkValue(section, kSection, "closeRewardedEarly", settings.closeRewardedEarly);
    ReadSdkValue(section, kSection, "earlyCloseSeconds", settings.earlyCloseSeconds);
    ReadSdkValue(section, kSection, "neverAnswer", settings.neverAnswer);
    ReadSdkValue(section, kSection, "errorText", settings.errorText);
    ReadSdkValue(section, kSection, "seed", settings.seed);
    ReadThrowingCalls(section, settings);
    // Applied last so they win over the files. The range check comes later, when State is built,
    // so the values returned here may still be out of range.
    const AdsLaunchOverrides& overrides = LaunchOverrides();
    if (overrides.fillRate) settings.fillRate = *overrides.fillRate;
    if (overrides.latencySeconds) settings.latencySeconds = *overrides.latencySeconds;
    return settings;
}

Event<>& AdNetwork::OnSdkInitialized() {
    return RunState<State>().sdkInitialized;
}

AdKindEvents& AdNetwork::Events(AdKind kind) {
    return RunState<State>().EventsOf(kind);
}

void AdNetwork::Start() {
    State& state = RunState<State>();
    // A second Start also leaves the first deadline alone, so repeated calls cannot postpone the
    // notification.
    if (state.startedPending) return;  // the coming notification reaches every listener
    // Started already (a new scene's manager): it is told so again at once.
    state.startedPending = true;
    state.startedAt = Time::realtimeSinceStartup() + (state.started ? 0 : state.settings.startSeconds);
}

bool AdNetwork::IsStarted() {
    return RunState<State>().started;
}

void AdNetwork::LoadPlugins(const std::vector<std::string>& adUnits) {
    State& state = RunState<State>();
    state.ThrowIfConfigured(AdNetworkCall::LoadPlugins);
    for (const std::string& adUnit : adUnits) {
        // Names already known are skipped, so loading the same list again does not grow it.
        if (!state.HasPlugin(adUnit)) state.plugins.push_back(adUnit);
    }
}

void AdNetwork::RequestInterstitial(const std::string& adUnit) {
    State& state = RunState<State>();
    state.ThrowIfConfigured(AdNetworkCall::RequestInterstitial);
    state.Request(AdKind::Interstitial, adUnit);
}

void AdNetwork::RequestRewardedVideo(const std::string& adUnit) {
    State& state = RunState<State>();
    state.ThrowIfConfigured(AdNetworkCall::RequestRewarded);
    state.Request(AdKind::Rewarded, adUnit);
}

void AdNetwork::RequestBanner(const std::string& adUnit, AdPosition position, float width, float height) {
    State& state = RunState<State>();
    state.ThrowIfConfigured(AdNetworkCall::RequestBanner);
    state.Request(AdKind::Banner, adUnit, BannerAd{adUnit, position, width, height});
}

void AdNetwork::ShowInterstitial(const std::string& adUnit) {
    RunState<State>().Show(AdKind::Interstitial, adUnit);
}

void AdNetwork::ShowRewardedVideo(const std::string& adUnit) {
    RunState<State>().Show(AdKind::Rewarded, adUnit);
}

void AdNetwork::DestroyBanner(const std::string& adUnit) {
    State& state = RunState<State>();
    state.ThrowIfConfigured(AdNetworkCall::DestroyBanner);
    State::Unit* unit = state.FindUnit(AdKind::Banner, adUnit);
    // A unit can have a banner on screen and a newer request in flight at the same time;
    // destroying it ends both. With neither, the call throws.
    bool onScreen = state.banner && state.banner->adUnit == adUnit;
    if (!onScreen && (!unit || unit->status != State::Status::Requested))
        throw AdNetworkError("AdNetwork.DestroyBanner: no banner for ad unit " + adUnit);
    if (unit) unit->status = State::Status::Idle;  // also drops a request in flight
    if (onScreen) state.banner.reset();
}

void AdNetwork::SetConsent(bool granted) {
    State& state = RunState<State>();
    state.ThrowIfConfigured(AdNetworkCall::SetConsent);
    state.consent = granted;
}

bool AdNetwork::ConsentGranted() {
    return RunState<State>().consent;
}

bool AdNetwork::IsLoaded(AdKind kind, const std::string& adUnit) {
    const State::Unit* unit = RunState<State>().FindUnit(kind, adUnit);
    return unit && unit->status == State::Status::Loaded;
}

const FullScreenAd* AdNetwork::FullScreenOnScreen() {
    State& state = RunState<State>();
    // Points into the run's state, so the pointer must not be kept once the ad may have closed.
    return state.fullScreen ? &*state.fullScreen : nullptr;
}

const BannerAd* AdNetwork::BannerOnScreen() {
    State& state = RunState<State>();
    return state.banner ? &*state.banner : nullptr;
}

void AdNetwork::CloseFullScreen() {
    RunState<State>().CloseFullScreen();
}

void AdNetwork::SetUserClosesAds(bool userCloses) {
    // Show reads this when it sets the closing time, so a change affects the next ad and not one
    // already on screen.
    RunState<State>().userClosesAds = userCloses;
}

// These names are matched against throwingCalls in the settings and also appear in the error text,
// so renaming one changes which settings entries work.
std::string_view AdNetworkCallName(AdNetworkCall call) {
    switch (call) {
        case AdNetworkCall::LoadPlugins:
            return "LoadPlugins";
        case AdNetworkCall::RequestInterstitial:
            return "RequestInterstitial";
        case AdNetworkCall::RequestRewarded:
            return "RequestRewarded";
        case AdNetworkCall::RequestBanner:
            return "RequestBanner";
        case AdNetworkCall::ShowInterstitial:
            return "ShowInterstitial";
        case AdNetworkCall::ShowRewarded:
            return "ShowRewarded";
        case AdNetworkCall::DestroyBanner:
            return "DestroyBanner";
        case AdNetworkCall::SetConsent:
            return "SetConsent";
    }
    return "Unknown";
}

}  // namespace platform
