// The MoPub manager against the ad network stand-in: loading, refusals, retries, abandoned kinds,
// the once-only rewarded callback, the banner and consent.
#include <gtest/gtest.h>

#include <functional>

#include "ads/ombrix_ads_manager.h"
#include "ads/save_helper.h"
#include "ads_fixture.h"
#include "platform/store/player_prefs.h"
#include "services/ombrix_gdpr.h"

using platform::AdKind;
using platform::AdNetwork;
using platform::AdNetworkCall;
using platform::LogLevel;

TEST_F(AdsTest, StartLoadsOneOfEachAndReloadsAfterEachShow) {
    AdNetwork::Configure(QuickNetwork());
    MopubAdsManager& mopub = AddMopub();
    engine.RunFrames(3);
    ASSERT_TRUE(mopub.InterstitialReady());
    ASSERT_TRUE(mopub.RewardedReady());
    int dismissed = 0;
    mopub.ShowInterstitial([&] { ++dismissed; });
    // Showing uses up the loaded ad at once: readiness drops before another frame runs.
    EXPECT_FALSE(mopub.InterstitialReady());
    RunSeconds(0.5);
    EXPECT_EQ(dismissed, 0) << "runs when the interstitial is dismissed, not when it is shown";
    RunSeconds(1);
    EXPECT_EQ(dismissed, 1);
    // A callback left in here would still be waiting at the next dismissal and could run for the
    // wrong ad.
    EXPECT_TRUE(mopub.OnInterstitialShownCallback.empty());
    EXPECT_TRUE(mopub.InterstitialReady()) << "the next interstitial is requested after the dismissal";
}

namespace {

// One show that has to be refused. A fill rate of 0 leaves nothing loaded, a rate of 1 fills the
// requests, and line is the log text expected once.
struct RefusalCase {
    const char* name;
    double fillRate;
    AdKind kind;
    // Starts a first rewarded video before the refused request, so the refusal comes from the
    // video and not from a missing ad.
    bool rewardedAlreadyOnScreen;
    const char* line;
};

const RefusalCase kRefusals[] = {
    {"interstitial_not_ready", 0, AdKind::Interstitial, false,
     "MoPub showing interstitial failed: ad not ready"},
    {"rewarded_not_ready", 0, AdKind::Rewarded, false, "MoPub showing rewarded failed: ad not ready"},
    {"rewarded_on_screen", 1, AdKind::Rewarded, true, "MoPub prevented from showing rewarded multiple times"},
};

class RefusalTest : public AdsTest, public ::testing::WithParamInterface<RefusalCase> {};

}  // namespace

TEST_P(RefusalTest, RefusedWithoutCallback) {
    const RefusalCase& row = GetParam();
    AdNetwork::Configure(QuickNetwork(row.fillRate));
    MopubAdsManager& mopub = AddMopub();
    engine.RunFrames(3);
    int firstGrants = 0;
    if (row.rewardedAlreadyOnScreen) {
        mopub.ShowRewarded([&] { ++firstGrants; });
        // The network answers a second load while the first video plays.
        AdNetwork::Events(AdKind::Rewarded).Loaded.Invoke("rewarded-1", 0);
        // With an ad loaded again, only the video still playing can be the reason for the coming
        // refusal.
        ASSERT_TRUE(mopub.RewardedReady());
    }
    int refusedCallbacks = 0;
    if (row.kind == AdKind::Rewarded)
        mopub.ShowRewarded([&] { ++refusedCallbacks; });
    else
        mopub.ShowInterstitial([&] { ++refusedCallbacks; });
    EXPECT_EQ(log.Count(LogLevel::Info, row.line), 1u);
    // Two seconds outlast the first video, so its own grant has to be in by now, and a refused
    // callback kept by mistake would have had its chance to run.
    RunSeconds(2);
    EXPECT_EQ(refusedCallbacks, 0);
    EXPECT_EQ(firstGrants, row.rewardedAlreadyOnScreen ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// onScreen is shown first and asked is then refused. The rows pair different kinds, so the asked
// ad is loaded and only the occupied screen stands in its way.
struct BusyScreenCase {
    const char* name;
    AdKind onScreen;
    AdKind asked;
    const char* line;
};

const BusyScreenCase kBusyScreens[] = {
    {"rewarded_over_interstitial", AdKind::Interstitial, AdKind::Rewarded,
     "MoPub rewarded show failed: a full-screen ad is already on screen"},
    {"interstitial_over_rewarded", AdKind::Rewarded, AdKind::Interstitial,
     "MoPub interstitial show failed: a full-screen ad is already on screen"},
};

class BusyScreenTest : public AdsTest, public ::testing::WithParamInterface<BusyScreenCase> {
protected:
    // Every kind but Rewarded goes to the interstitial call, so Banner must not be passed. Ready
    // has the same limit.
    static void Show(MopubAdsManager& mopub, AdKind kind, std::function<void()> callback) {
        if (kind == AdKind::Rewarded)
            mopub.ShowRewarded(std::move(callback));
        else
            mopub.ShowInterstitial(std::move(callback));
    }
    static bool Ready(const MopubAdsManager& mopub, AdKind kind) {
        return kind == AdKind::Rewarded ? mopub.RewardedReady() : mopub.InterstitialReady();
    }
};

}  // namespace

// A show asked for while another full-screen ad is up is refused by the SDK: the manager stays as
// it was, the refused callback never runs, and that kind of ad works again afterwards.
TEST_P(BusyScreenTest, ARefusedShowLeavesTheManagerAsItWas) {
    const BusyScreenCase& row = GetParam();
    AdNetwork::Configure(QuickNetwork());
    MopubAdsManager& mopub = AddMopub();
    engine.RunFrames(3);
    int firstCallbacks = 0;
    int refusedCallbacks = 0;
    Show(mopub, row.onScreen, [&] { ++firstCallbacks; });
    engine.Frame();
    ASSERT_NE(AdNetwork::FullScreenOnScreen(), nullptr);

    Show(mopub, row.asked, [&] { ++refusedCallbacks; });
    engine.Frame();

    EXPECT_EQ(log.Count(LogLevel::Info, row.line), 1u);
    // The refused ad was not used up. It stays loaded, which lets the later show below succeed.
    EXPECT_TRUE(Ready(mopub, row.asked));
    // The flag is checked only where the rewarded show was the refused one. With a rewarded video
    // on screen it may well be set, so the interstitial_over_rewarded row passes here whatever its
    // value.
    EXPECT_FALSE(mopub.WaitingForRewardedShown && row.asked == AdKind::Rewarded);
    RunSeconds(1.5);
    EXPECT_EQ(firstCallbacks, 1);
    EXPECT_EQ(refusedCallbacks, 0);

    int laterCallbacks = 0;
    Show(mopub, row.asked, [&] { ++laterCallbacks; });
    RunSeconds(1.5);
    EXPECT_EQ(laterCallbacks, 1);
    // Checked again, because a refused callback still held by the manager could run together with
    // the later one.
    EXPECT_EQ(refusedCallbacks, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BusyScreenTest, ::testing::ValuesIn(kBusyScreens),
                         [](const auto& info) { return std::string(info.param.name); });

// Through the ads manager, as every rewarded action calls it: granted once per video, also when
// the player closes it early, and never again for a stray close notification.
TEST_F(AdsTest, RewardedIsGrantedOncePerVideo) {
    for (bool closeEarly : {false, true}) {
        SCOPED_TRACE(closeEarly ? "closed early" : "watched to the end");
        config->CurrentAdsProvider = AdsProvider::MoPub;
        platform::AdNetworkSettings settings = QuickNetwork();
        settings.closeRewardedEarly = closeEarly;
        settings.earlyCloseSeconds = 0.2;
        AdNetwork::Configure(settings);
        MopubAdsManager& mopub = AddMopub();
        engine.RunFrames(3);
        ASSERT_TRUE(OmbrixAdsManager::RewardedAdsIsAvailable());
        int granted = 0;
        OmbrixAdsManager::ShowRewarded([&] { ++granted; });
        // Asked for while the first video is still pending, so this callback has to be dropped; if
        // it were kept, granted would reach 2.
        OmbrixAdsManager::ShowRewarded([&] { ++granted; });
        EXPECT_FALSE(OmbrixAdsManager::RewardedAdsIsAvailable());
        EXPECT_EQ(granted, 0);
        // An early close comes at 0.2 s, so 0.3 s is enough for it; a video watched to the end
        // needs the 1.1 s.
        RunSeconds(closeEarly ? 0.3 : 1.1);
        EXPECT_EQ(granted, 1);
        EXPECT_FALSE(mopub.WaitingForRewardedShown);
        // The video was already closed during the wait above, so this extra notification finds
        // nothing left to grant.
        AdNetwork::Events(AdKind::Rewarded).Closed.Invoke("rewarded-1");
        RunSeconds(1);
        EXPECT_EQ(granted, 1);
        EXPECT_TRUE(OmbrixAdsManager::RewardedAdsIsAvailable()) << "the next video is loaded after the close";
        // Each pass adds its own manager. The old one has to go first, or two of them would answer
        // the same network events in the second pass.
        platform::Destroy(&mopub.gameObject());
        engine.RunFrames(1);
    }
}

namespace {

struct RetryCase {
    const char* name;
    AdKind kind;
    const char* failedLine;
    // A function for each row, because the manager has no readiness call for banners in use here:
    // a banner counts as loaded when the network has it on screen.
    std::function<bool(const MopubAdsManager&)> loaded;
};

const RetryCase kRetries[] = {
    {"interstitial", AdKind::Interstitial,
     "MoPub interstitial failed interstitial-1 : NO_FILL. Retrying interstitial request in 5 sec",
     [](const MopubAdsManager& m) { return m.InterstitialReady(); }},
    {"rewarded", AdKind::Rewarded,
     "MoPub rewarded failed rewarded-1 : NO_FILL. Retrying rewarded request in 5 sec",
     [](const MopubAdsManager& m) { return m.RewardedReady(); }},
    {"banner", AdKind::Banner, "MoPub banner failed banner-1 : NO_FILL. Retrying banner request in 5 sec",
     [](const MopubAdsManager&) { return AdNetwork::BannerOnScreen() != nullptr; }},
};

class RetryTest : public AdsTest, public ::testing::WithParamInterface<RetryCase> {};

}  // namespace

// A failed load is requested again after the kind's wait in game time, every time it fails.
TEST_P(RetryTest, FailedLoadRetriesAfterItsWait) {
    const RetryCase& row = GetParam();
    AdNetwork::Configure(QuickNetwork(0));
    // Called with true so that a banner is requested at the start too, which the banner row
    // depends on.
    MopubAdsManager& mopub = AddMopub(true);
    engine.RunFrames(3);
    EXPECT_EQ(log.Count(LogLevel::Info, row.failedLine), 1u);
    // The first failure falls near 0 s and its retry near 5 s, where it fails again. That second
    // failure sets the next retry to about 10 s.
    RunSeconds(5.1);
    EXPECT_EQ(log.Count(LogLevel::Info, row.failedLine), 2u) << "a new failure starts a new retry";
    AdNetwork::Configure(QuickNetwork(1));
    // The network now fills requests, but nothing is asked for until the pending retry comes due:
    // at 5.1 + 4.8 = 9.9 s there is still no ad, at 10.2 s there is one.
    RunSeconds(4.8);
    EXPECT_FALSE(row.loaded(mopub));
    RunSeconds(0.3);
    EXPECT_TRUE(row.loaded(mopub));
}

INSTANTIATE_TEST_SUITE_P(Kinds, RetryTest, ::testing::ValuesIn(kRetries),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, RetryWaitsInGameTime) {
    AdNetwork::Configure(QuickNetwork(0));
    MopubAdsManager& mopub = AddMopub();
    engine.RunFrames(3);
    // Filling is switched on before the clock stops, so from here only the pending wait can keep
    // the video from loading.
    AdNetwork::Configure(QuickNetwork(1));
    platform::Time::SetTimeScale(0);
    // Ten seconds of frames at time scale 0 add no game time, so the 5 s wait does not move
    // although twice its length goes by. It runs down only after the scale is back at 1.
    RunSeconds(10);
    EXPECT_FALSE(mopub.RewardedReady());
    platform::Time::SetTimeScale(1);
    RunSeconds(5.1);
    EXPECT_TRUE(mopub.RewardedReady());
}

namespace {

// AtStart makes the call throw before the manager is added; AfterStart lets it start and load
// normally first and changes the network afterwards.
enum class When { AtStart, AfterStart };

struct AbandonCase {
    const char* name;
    AdNetworkCall throwing;
    When when;
    // Runs in every row once the start is over. AtStart rows pass Nothing, since starting the
    // manager already makes the throwing call.
    std::function<void(MopubAdsManager&)> act;
    AdKind kind;
    const char* line;
};

// A kind without a case falls through to false and fails the test's EXPECT_TRUE, so a forgotten
// one is noticed.
bool Abandoned(const MopubAdsManager& mopub, AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return mopub.InterstitialPluginFailed;
        case AdKind::Rewarded:
            return mopub.RewardedPluginFailed;
        case AdKind::Banner:
            return mopub.BannerPluginFailed;
    }
    return false;
}

// Here a kind without a case would also give false, but the test expects false, so the gap would
// go unnoticed. Add a case whenever AdKind grows.
bool Loaded(const MopubAdsManager& mopub, AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return mopub.InterstitialReady();
        case AdKind::Rewarded:
            return mopub.RewardedReady();
        case AdKind::Banner:
            return AdNetwork::BannerOnScreen() != nullptr;
    }
    return false;
}

// Fills act where there is nothing to do. An empty std::function would throw
// std::bad_function_call when the test calls it.
void Nothing(MopubAdsManager&) {}

// The three LoadPlugins rows make the same call throw and look at one kind each, so that single
// failure has to abandon all three kinds. In request_after_show the show itself works: closing the
// video triggers the request for the next one, and that request throws.
const AbandonCase kAbandons[] = {
    {"load_rewarded_plugin", AdNetworkCall::LoadPlugins, When::AtStart, Nothing, AdKind::Rewarded,
     "Mopub initialization failed on load rewarded plugin"},
    {"load_interstitial_plugin", AdNetworkCall::LoadPlugins, When::AtStart, Nothing, AdKind::Interstitial,
     "Mopub initialization failed on load interstitial plugin"},
    {"load_banner_plugin", AdNetworkCall::LoadPlugins, When::AtStart, Nothing, AdKind::Banner,
     "Mopub initialization failed on load banner plugin"},
    {"request_rewarded", AdNetworkCall::RequestRewarded, When::AtStart, Nothing, AdKind::Rewarded,
     "Mopub initialization failed on load rewarded plugin"},
    {"show_interstitial", AdNetworkCall::ShowInterstitial, When::AfterStart,
     [](MopubAdsManager& m) { m.ShowInterstitial([] {}); }, AdKind::Interstitial,
     "Interstitial show failed, aborting any interstitial"},
    {"show_rewarded", AdNetworkCall::ShowRewarded, When::AfterStart,
     [](MopubAdsManager& m) { m.ShowRewarded([] {}); }, AdKind::Rewarded,
     "Rewarded show failed, aborting any rewarded"},
    {"request_after_show", AdNetworkCall::RequestRewarded, When::AfterStart,
     [](MopubAdsManager& m) {
         m.ShowRewarded([] {});
         AdNetwork::CloseFullScreen();
     },
     AdKind::Rewarded, "Rewarded request failed, aborting any rewarded"},
    {"request_banner", AdNetworkCall::RequestBanner, When::AfterStart,
     [](MopubAdsManager& m) { m.StopStartBanner(false); }, AdKind::Banner,
     "Mopub failed on request banner, aborting any banners"},
};

class AbandonTest : public AdsTest, public ::testing::WithParamInterface<AbandonCase> {};

}  // namespace

// A throwing SDK call abandons its kind: the flag is set, the line written, and that kind is
// never requested again in this run, even once the SDK behaves.
TEST_P(AbandonTest, ThrowingCallAbandonsTheKind) {
    const AbandonCase& row = GetParam();
    platform::AdNetworkSettings settings = QuickNetwork();
    if (row.when == When::AtStart) settings.throwingCalls = {row.throwing};
    AdNetwork::Configure(settings);
    // Only AtStart rows ask for a banner here. The request_banner row makes its own request later,
    // and a banner already on screen from the start would break its final check that none is
    // loaded.
    MopubAdsManager& mopub = AddMopub(row.when == When::AtStart);
    engine.RunFrames(3);
    if (row.when == When::AfterStart) {
        settings.throwingCalls = {row.throwing};
        AdNetwork::Configure(settings);
    }
    row.act(mopub);
    EXPECT_TRUE(Abandoned(mopub, row.kind));
    EXPECT_TRUE(log.Contains(row.line));
    AdNetwork::Configure(QuickNetwork());
    // The network behaves again, and 12 s cover two retry waits of 5 s, so a retry still scheduled
    // would have loaded the ad by now.
    RunSeconds(12);
    EXPECT_TRUE(Abandoned(mopub, row.kind));
    EXPECT_FALSE(Loaded(mopub, row.kind));
}

INSTANTIATE_TEST_SUITE_P(Calls, AbandonTest, ::testing::ValuesIn(kAbandons),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, ARewardedShowThatThrowsKeepsRefusingForTheRun) {
    platform::AdNetworkSettings settings = QuickNetwork();
    AdNetwork::Configure(settings);
    MopubAdsManager& mopub = AddMopub();
    engine.RunFrames(3);
    settings.throwingCalls = {AdNetworkCall::ShowRewarded};
    AdNetwork::Configure(settings);
    int granted = 0;
    mopub.ShowRewarded([&] { ++granted; });
    EXPECT_TRUE(mopub.WaitingForRewardedShown);
    // No video is playing after the throw, so even 3 s, far longer than a video takes, must not
    // bring a grant.
    RunSeconds(3);
    EXPECT_EQ(granted, 0);
}

TEST_F(AdsTest, EmptyInterstitialUnitsAreNeverRequested) {
    // With a fill rate of 0 any interstitial request would write a failure line, so a count of 0
    // shows that none was made.
    AdNetwork::Configure(QuickNetwork(0));
    MopubAdsManager& mopub = AddMopub();
    // Cleared before the first frame, because the manager makes its requests during the frames
    // that follow.
    mopub.InterstitialAdUnitsAndroid.clear();
    engine.RunFrames(3);
    RunSeconds(6);
    EXPECT_EQ(log.Count(LogLevel::Info, "MoPub interstitial failed"), 0u);
    mopub.ShowInterstitial([] {});
    EXPECT_EQ(log.Count(LogLevel::Info, "MoPub showing interstitial failed: ad not ready"), 1u);
}

TEST_F(AdsTest, HidingAMissingBannerLeavesTheManagerUsable) {
    AdNetwork::Configure(QuickNetwork());
    MopubAdsManager& mopub = AddMopub(true);
    engine.RunFrames(3);
    mopub.StopStartBanner(true);
    // The first call removed the banner, so this one finds none. That may only be logged: if it
    // set BannerPluginFailed, the request below would never bring the banner back.
    mopub.StopStartBanner(true);
    EXPECT_TRUE(log.Contains("Destroying banner failed - may be banner was missing"));
    EXPECT_FALSE(mopub.BannerPluginFailed);
    mopub.StopStartBanner(false);
    engine.RunFrames(2);
    EXPECT_NE(AdNetwork::BannerOnScreen(), nullptr);
}

// A banner retry that comes due after the no-ads purchase must not bring the banner back.
TEST_F(AdsTest, BannerRetryAfterTheNoAdsPurchaseRequestsNothing) {
    AdNetwork::Configure(QuickNetwork(0));
    AddMopub(true);
    engine.RunFrames(3);
    AdNetwork::Configure(QuickNetwork(1));
    // Stored while the retry is pending and the network is ready to fill it. The retry would come
    // due at about 5 s, so no banner after 6 s means that it was held back.
    SaveHelper::SaveNoAds();
    OmbrixAdsManager::HideBanner();
    RunSeconds(6);
    EXPECT_EQ(AdNetwork::BannerOnScreen(), nullptr);
}

TEST_F(AdsTest, ConsentReachesTheSdkOnlyWhileEnabled) {
    // Has to be stored before the manager starts, since the start is when the stored value is
    // passed on.
    platform::PlayerPrefs::SetInt(OmbrixGDPR::GDPR_STATUS_KEY, 1);
    OmbrixGDPR::SetGDPREnabled(true);
    AdNetwork::Configure(QuickNetwork());
    AddMopub();
    engine.RunFrames(3);
    EXPECT_TRUE(AdNetwork::ConsentGranted()) << "the stored consent is passed on once the SDK has started";
    MoPubService::SetConsent(false);
    EXPECT_FALSE(AdNetwork::ConsentGranted());
    OmbrixGDPR::SetGDPREnabled(false);
    // With GDPR switched off the new value is not forwarded, so the SDK keeps the false it was
    // given before.
    MoPubService::SetConsent(true);
    EXPECT_FALSE(AdNetwork::ConsentGranted());
}
