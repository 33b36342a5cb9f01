// Interstitial pacing on the unscaled clock, the level-count frequency, and the provider dispatch.
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/ombrix_ads_manager.h"
#include "ads/save_helper.h"
#include "ads_fixture.h"
#include "platform/sdk/analytics_log.h"
#include "services/game_analytics_sdk_service.h"

using platform::AdKind;
using platform::AdNetwork;

namespace {

// One transition and whether it should count. The waits are measured on a clock that the test
// moves by hand.
struct PacingCase {
    const char* name;
    bool afterInterstitial;  // an interstitial was dismissed 40 s after GameStart
    double secondsLater;     // since GameStart, or since that dismissal
    bool interstitialsEnabled;
    bool noAds;
    bool eligible;
};

// The two limits treat their edge differently. The first interstitial needs more than 30 s, so
// 30.0 is early and 30.1 is not; after one has been shown, exactly 30.0 is enough and 29.9 is
// early. The last two rows wait 100 s, so that only the switch or the no-ads flag can stop them.
const PacingCase kPacingCases[] = {
    {"first_at_30_0_is_early", false, 30.0, true, false, false},
    {"first_at_30_1_is_eligible", false, 30.1, true, false, true},
    {"after_one_at_30_0_is_eligible", true, 30.0, true, false, true},
    {"after_one_at_29_9_is_early", true, 29.9, true, false, false},
    {"switched_off", false, 100, false, false, false},
    {"no_ads_owned", false, 100, true, true, false},
};

class PacingTest : public AdsTest, public ::testing::WithParamInterface<PacingCase> {};

}  // namespace

// Eligibility shows in the counter: only an eligible transition counts. The frequency is high
// enough that nothing is requested.
TEST_P(PacingTest, TransitionCountsOnlyWhenEligible) {
    const PacingCase& row = GetParam();
    config->InterstitialsEnabled = row.interstitialsEnabled;
    config->InterstitialsFrequencyInLevels = 100;
    game->NoAds = row.noAds;
    OmbrixAdsManager::InterstitialSetup(30, 30, 100);
    OmbrixAdsManager::GameStart();
    if (row.afterInterstitial) {
        Advance(40);
        // Reports the dismissal directly, so no network ad is needed. In the 29.9 row the
        // transition then comes 69.9 s after GameStart: the first delay is long over and only the
        // pause since the dismissal can refuse it.
        OmbrixAdsManager::InterstitialAdsWasShown(AdsPlacement::after_level);
    }
    Advance(row.secondsLater);
    OmbrixAdsManager::ShowInterstitial();
    EXPECT_EQ(OmbrixAdsManager::InterstitialCounter(), row.eligible ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Edges, PacingTest, ::testing::ValuesIn(kPacingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, PacingRunsOnTheUnscaledClockWhileGameTimeIsStopped) {
    config->InterstitialsFrequencyInLevels = 100;
    OmbrixAdsManager::InterstitialSetup(30, 30, 100);
    OmbrixAdsManager::GameStart();
    // Set before this test runs a frame, so that game time can be expected to read exactly 0 after
    // the wait.
    platform::Time::SetTimeScale(0);
    RunSeconds(30.2);
    EXPECT_EQ(platform::Time::time(), 0.0f);
    // 30.2 s of frames have passed the 30 s delay while game time stood still. Pacing on game time
    // would leave the counter at 0.
    OmbrixAdsManager::ShowInterstitial();
    EXPECT_EQ(OmbrixAdsManager::InterstitialCounter(), 1);
}

TEST_F(AdsTest, WithoutGameStartTheFirstDelayCountsFromAppStart) {
    config->InterstitialsFrequencyInLevels = 100;
    // Neither InterstitialSetup nor GameStart is called, so the default delay applies and 30.1 s
    // are enough for it.
    Advance(30.1);
    OmbrixAdsManager::ShowInterstitial();
    EXPECT_EQ(OmbrixAdsManager::InterstitialCounter(), 1);
}

namespace {

struct FrequencyCase {
    const char* name;
    double fillRate;
    // One expected counter for each transition; the length of the list also sets how many
    // transitions are run.
    std::vector<int> countersAfterEachTransition;
    int shownAtTransition;  // 0: never
    std::size_t notReadyLines;
};

// With a frequency of 2 the first transition only counts and the second asks for an ad. If one is
// ready it is shown, and the counter stays at 2 until the dismissal. If none is ready nothing
// resets the counter, so the third transition, at 3, asks again: two requests, two log lines.
const FrequencyCase kFrequencyCases[] = {
    {"ready_ad_is_shown_at_the_second", 1.0, {1, 2}, 2, 0},
    {"no_ready_ad_asks_again_at_the_third", 0.0, {1, 2, 3}, 0, 2},
};

class FrequencyTest : public AdsTest, public ::testing::WithParamInterface<FrequencyCase> {};

}  // namespace

TEST_P(FrequencyTest, FrequencyTwo) {
    const FrequencyCase& row = GetParam();
    config->CurrentAdsProvider = AdsProvider::MoPub;
    config->InterstitialsFrequencyInLevels = 2;
    AdNetwork::Configure(QuickNetwork(row.fillRate));
    AddMopub();
    engine.RunFrames(3);
    OmbrixAdsManager::InterstitialSetup(0, 0, 2);
    OmbrixAdsManager::GameStart();
    // The first delay has to be exceeded and not just reached, so even a delay of 0 needs some
    // time between GameStart and the first transition.
    Advance(1);
    double shownAt = 0;
    for (std::size_t i = 0; i < row.countersAfterEachTransition.size(); ++i) {
        OmbrixAdsManager::ShowInterstitial();
        EXPECT_EQ(OmbrixAdsManager::InterstitialCounter(), row.countersAfterEachTransition[i])
            << "transition " << i + 1;
        // Transitions are numbered from 1, so a shownAtTransition of 0 never matches.
        bool shown = static_cast<int>(i + 1) == row.shownAtTransition;
        EXPECT_EQ(AdNetwork::FullScreenOnScreen() != nullptr, shown) << "transition " << i + 1;
        // Read while the ad is up, because it is gone from the screen when the dismissal time is
        // compared further down.
        if (shown) shownAt = AdNetwork::FullScreenOnScreen()->shownAt;
    }
    EXPECT_EQ(log.Count(platform::LogLevel::Info, "MoPub showing interstitial failed: ad not ready"),
              row.notReadyLines);
    RunSeconds(1.1);
    EXPECT_EQ(OmbrixAdsManager::FirstInterstitialDisplayed(), row.shownAtTransition != 0);
    // Nothing was shown, so there is no dismissal to measure from and the counter keeps its value.
    if (row.shownAtTransition == 0) return;
    // Dismissed: the count starts again from 0 and the next pause is measured from the dismissal.
    EXPECT_EQ(OmbrixAdsManager::InterstitialCounter(), 0);
    EXPECT_NEAR(OmbrixAdsManager::LastInterstitialShowTime(), shownAt + 1.0, 0.03) << "1 s on screen";
    OmbrixAdsManager::ShowInterstitial();
    EXPECT_EQ(OmbrixAdsManager::InterstitialCounter(), 1);
}

INSTANTIATE_TEST_SUITE_P(Counts, FrequencyTest, ::testing::ValuesIn(kFrequencyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, AMissedInterstitialIsShownOnceTheRetryHasLoadedOne) {
    config->CurrentAdsProvider = AdsProvider::MoPub;
    config->InterstitialsFrequencyInLevels = 2;
    AdNetwork::Configure(QuickNetwork(0));
    MopubAdsManager& mopub = AddMopub();
    engine.RunFrames(3);
    OmbrixAdsManager::InterstitialSetup(0, 0, 2);
    OmbrixAdsManager::ShowInterstitial();
    // The second transition reaches the frequency but finds no ad, so the counter stays at 2 and
    // the request is still owed.
    OmbrixAdsManager::ShowInterstitial();
    ASSERT_EQ(OmbrixAdsManager::InterstitialCounter(), 2);
    AdNetwork::Configure(QuickNetwork(1));
    // The wait is taken from the manager itself, plus 0.1 s for the load, so the test follows a
    // changed retry time.
    RunSeconds(mopub.InterstitialRetryFrequency + 0.1);
    ASSERT_TRUE(mopub.InterstitialReady());
    OmbrixAdsManager::ShowInterstitial();
    ASSERT_NE(AdNetwork::FullScreenOnScreen(), nullptr);
    RunSeconds(1.1);
    EXPECT_EQ(OmbrixAdsManager::InterstitialCounter(), 0);
}

namespace {

// What still happens with a provider that shows nothing: whether ShowBanner runs its callback, and
// whether a transition raises the interstitial counter.
struct DispatchCase {
    AdsProvider provider;
    bool bannerCallbackRuns;
    bool transitionCounts;
};

// NoAds does both, IronSource only counts the transition, and Pellam does neither.
const DispatchCase kSilentProviders[] = {
    {AdsProvider::NoAds, true, true},
    {AdsProvider::IronSource, false, true},
    {AdsProvider::Pellam, false, false},
};

class SilentProviderTest : public AdsTest, public ::testing::WithParamInterface<DispatchCase> {};

}  // namespace

// Providers without ads: nothing is offered or granted, and only NoAds answers the banner callback.
TEST_P(SilentProviderTest, OffersNothing) {
    const DispatchCase& row = GetParam();
    config->CurrentAdsProvider = row.provider;
    config->InterstitialsFrequencyInLevels = 100;
    EXPECT_FALSE(OmbrixAdsManager::RewardedAdsIsAvailable());
    int granted = 0;
    OmbrixAdsManager::ShowRewarded([&] { ++granted; });
    int bannerCallbacks = 0;
    OmbrixAdsManager::ShowBanner([&] { ++bannerCallbacks; });
    OmbrixAdsManager::HideBanner();
    OmbrixAdsManager::ShowCrossPromo();
    OmbrixAdsManager::HideCrossPromo();
    // 31 s are past the default first delay, so a counter left at 0 is due to the provider and not
    // to the pacing.
    Advance(31);
    OmbrixAdsManager::ShowInterstitial();
    engine.RunFrames(10);
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(bannerCallbacks, row.bannerCallbackRuns ? 1 : 0);
    EXPECT_EQ(OmbrixAdsManager::InterstitialCounter(), row.transitionCounts ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Providers, SilentProviderTest, ::testing::ValuesIn(kSilentProviders),
                         [](const auto& info) {
                             // The rows have no name field, so the enum's number keeps the test
                             // names apart. Two rows with the same provider would clash.
                             return "provider_" + std::to_string(static_cast<int>(info.param.provider));
                         });

TEST_F(AdsTest, StoredNoAdsFlagSkipsTheBannerCallback) {
    config->CurrentAdsProvider = AdsProvider::NoAds;
    SaveHelper::SaveNoAds();
    int bannerCallbacks = 0;
    // The same provider does run the callback in the NoAds row above, so its silence here comes
    // from the stored flag alone.
    OmbrixAdsManager::ShowBanner([&] { ++bannerCallbacks; });
    EXPECT_EQ(bannerCallbacks, 0);
}

TEST_F(AdsTest, NoAdsOwnedWithMopubKeepsRewardedVideos) {
    config->CurrentAdsProvider = AdsProvider::MoPub;
    config->InterstitialsFrequencyInLevels = 1;
    AdNetwork::Configure(QuickNetwork());
    SaveHelper::SaveNoAds();
    // The game keeps its own flag beside the stored one. Both are set before the manager is added,
    // so that its start already asks for no interstitial and no banner.
    game->NoAds = true;
    MopubAdsManager& mopub = AddMopub(true);
    engine.RunFrames(3);
    EXPECT_FALSE(mopub.InterstitialReady());
    EXPECT_EQ(AdNetwork::BannerOnScreen(), nullptr);
    EXPECT_TRUE(OmbrixAdsManager::RewardedAdsIsAvailable());
    Advance(31);
    // The delay is over and the frequency is 1, so without the no-ads flag this transition would
    // count. The counter staying at 0 shows that it is turned away before counting.
    OmbrixAdsManager::ShowInterstitial();
    OmbrixAdsManager::ShowBanner();
    engine.RunFrames(3);
    EXPECT_EQ(OmbrixAdsManager::InterstitialCounter(), 0);
    EXPECT_EQ(AdNetwork::BannerOnScreen(), nullptr);
    // Hiding still reaches the provider, which finds no banner to destroy.
    OmbrixAdsManager::HideBanner();
    EXPECT_TRUE(log.Contains("Destroying banner failed - may be banner was missing"));
}

TEST_F(AdsTest, BannerShowsAndHidesThroughMopub) {
    config->CurrentAdsProvider = AdsProvider::MoPub;
    AdNetwork::Configure(QuickNetwork());
    AddMopub(true);
    engine.RunFrames(3);
    // Removes the banner requested at the start, so the one found later can only come from
    // ShowBanner.
    OmbrixAdsManager::HideBanner();
    ASSERT_EQ(AdNetwork::BannerOnScreen(), nullptr);
    OmbrixAdsManager::ShowBanner();
    engine.RunFrames(2);
    const platform::BannerAd* banner = AdNetwork::BannerOnScreen();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->adUnit, "banner-1");
    EXPECT_EQ(banner->width, 320);
    EXPECT_EQ(banner->height, 50);
    OmbrixAdsManager::HideBanner();
    EXPECT_EQ(AdNetwork::BannerOnScreen(), nullptr);
}

// Every engine run is a launch: no interstitial shown yet and a counter of 0.
TEST(AdsRunTest, EachRunStartsWithFreshPacing) {
    {
        // This is a plain TEST, since it needs two engines one after the other. The inner scope
        // ends the first before the second is created.
        platform::Engine engine{platform::EngineOptions{}};
        // Leaves state behind on purpose: if it outlived the engine, the second run would see an
        // interstitial as already shown.
        OmbrixAdsManager::InterstitialAdsWasShown(AdsPlacement::after_level);
        ASSERT_TRUE(OmbrixAdsManager::FirstInterstitialDisplayed());
    }
    platform::Engine engine{platform::EngineOptions{}};
    EXPECT_FALSE(OmbrixAdsManager::FirstInterstitialDisplayed());
    EXPECT_EQ(OmbrixAdsManager::InterstitialCounter(), 0);
}

// A shown interstitial is reported once, as a resource event of the placement (no ad event while
// MoPub is the provider); a refused one is not reported.
TEST_F(AdsTest, ShownInterstitialIsReportedOnceToAnalytics) {
    GameAnalyticsSDKService::Initialize({});
    config->CurrentAdsProvider = AdsProvider::MoPub;
    config->InterstitialsFrequencyInLevels = 1;
    AdNetwork::Configure(QuickNetwork());
    AddMopub();
    engine.RunFrames(3);
    OmbrixAdsManager::InterstitialSetup(0, 0, 1);
    Advance(1);
    OmbrixAdsManager::ShowInterstitial();
    // Comes while the first interstitial is still on screen, so it is refused and must not add a
    // second event.
    OmbrixAdsManager::ShowInterstitial();
    RunSeconds(1.1);
    const std::vector<platform::AnalyticsEvent>& events = platform::AnalyticsLog::Events();
    auto resources = std::count_if(events.begin(), events.end(), [](const platform::AnalyticsEvent& event) {
        // The currency names the ad type and both item fields carry the placement. Matching all
        // three keeps other resource events out of the count.
        return event.name == "resource" && event.fields.value("currency", "") == "Interstitial" &&
               event.fields.value("itemType", "") == "after_level" &&
               event.fields.value("itemId", "") == "after_level";
    });
    auto adEvents = std::count_if(events.begin(), events.end(),
                                  [](const platform::AnalyticsEvent& event) { return event.name == "ad"; });
    EXPECT_EQ(resources, 1);
    EXPECT_EQ(adEvents, 0);
}
