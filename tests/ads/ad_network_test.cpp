// The ad network stand-in on its own: answers after the latency, fill rate, plug-ins, failures on
// demand, full-screen ads and the banner on screen, and its settings files.
#include <gtest/gtest.h>

#include <fstream>

#include "ads_fixture.h"
#include "platform/log/debug.h"
#include "platform/sdk/ad_network.h"
#include "platform/store/temp_dir.h"

using platform::AdKind;
using platform::AdNetwork;
using platform::AdNetworkCall;
using platform::AdNetworkSettings;

namespace {

// Gives each test a network that answers after 0.5 s, closes full-screen ads after 2 s and has a
// plug-in for the ad unit "unit". The counters and errors follow interstitial events only, so
// tests of other kinds add their own listeners.
class AdNetworkTest : public EngineTest {
protected:
    void SetUp() override {
        AdNetworkSettings settings;
        settings.latencySeconds = 0.5;
        settings.autoCloseSeconds = 2;
        AdNetwork::Configure(settings);
        AdNetwork::LoadPlugins({"unit"});
        platform::AdKindEvents& events = AdNetwork::Events(AdKind::Interstitial);
        events.Loaded.AddListener([this](const std::string&, float) { ++loaded; });
        events.Failed.AddListener(
            [this](const std::string&, const std::string& error) { errors.push_back(error); });
        events.Shown.AddListener([this](const std::string&) { ++shown; });
        events.Closed.AddListener([this](const std::string&) { ++closed; });
    }
    // Counts in frames of 0.02 s and rounds to the nearest, so a quotient just under a whole
    // number does not lose a frame: 0.6 s gives 30 frames.
    void RunSeconds(double seconds) { engine.RunFrames(static_cast<int>(seconds / 0.02 + 0.5)); }

    int loaded = 0, shown = 0, closed = 0;
    std::vector<std::string> errors;
    platform::LogCapture log;
};

}  // namespace

TEST_F(AdNetworkTest, RequestIsAnsweredAfterTheLatencyAndNeverInsideTheCall) {
    AdNetwork::RequestInterstitial("unit");
    EXPECT_EQ(loaded, 0);
    // The two runs lie on either side of the 0.5 s latency: nothing at 0.4 s, the answer by 0.6 s.
    RunSeconds(0.4);
    EXPECT_EQ(loaded, 0);
    RunSeconds(0.2);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(AdNetwork::IsLoaded(AdKind::Interstitial, "unit"));
    // The same unit name under another kind stays unloaded, so loaded ads are kept per kind.
    EXPECT_FALSE(AdNetwork::IsLoaded(AdKind::Rewarded, "unit"));
}

// The second request comes while the first is waiting and adds no answer of its own; one second is
// long enough for both to have been answered.
TEST_F(AdNetworkTest, OneRequestInFlightPerUnit) {
    AdNetwork::RequestInterstitial("unit");
    AdNetwork::RequestInterstitial("unit");
    RunSeconds(1);
    EXPECT_EQ(loaded, 1);
}

namespace {

// A fill rate with the range of loaded answers it may give. At 0.5 the expected count is 100 and,
// for independent draws, the standard deviation is about 7, so 70 to 130 leaves more than four
// deviations on each side. Rates 0 and 1 must be exact.
struct FillCase {
    double fillRate;
    int minLoaded, maxLoaded;  // of 200 requests
};

class FillTest : public AdNetworkTest, public ::testing::WithParamInterface<FillCase> {};

}  // namespace

TEST_P(FillTest, ShareOfRequestsFilled) {
    AdNetworkSettings settings;
    settings.latencySeconds = 0;
    settings.fillRate = GetParam().fillRate;
    settings.errorText = "nothing to show";
    AdNetwork::Configure(settings);
    for (int i = 0; i < 200; ++i) {
        AdNetwork::RequestInterstitial("unit");
        // With no latency one frame delivers the answer. Without it the next request would meet
        // one still in flight and the total would fall short of 200.
        engine.Frame();
    }
    EXPECT_GE(loaded, GetParam().minLoaded);
    EXPECT_LE(loaded, GetParam().maxLoaded);
    // Every request ends in exactly one event, loaded or failed.
    EXPECT_EQ(loaded + static_cast<int>(errors.size()), 200);
    if (!errors.empty()) {
        EXPECT_EQ(errors.front(), "nothing to show");
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, FillTest,
                         ::testing::Values(FillCase{0, 0, 0}, FillCase{0.5, 70, 130}, FillCase{1, 200, 200}),
                         [](const ::testing::TestParamInfo<FillCase>& info) {
                             // GoogleTest allows no dot in a parameter name, so 0.5 becomes
                             // Percent50.
                             return "Percent" + std::to_string(static_cast<int>(info.param.fillRate * 100));
                         });

// Both failures arrive as Failed events, not as exceptions, and in request order. An empty unit
// gets its own text instead of the one about a plug-in.
TEST_F(AdNetworkTest, RequestWithoutPluginOrUnitFailsWithAText) {
    AdNetwork::RequestInterstitial("other");
    AdNetwork::RequestInterstitial("");
    RunSeconds(1);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "no plug-in loaded for ad unit other");
    EXPECT_EQ(errors[1], "no ad unit");
    EXPECT_EQ(loaded, 0);
}

TEST_F(AdNetworkTest, NeverAnswerKeepsTheRequestUnanswered) {
    AdNetworkSettings settings;
    settings.neverAnswer = true;
    AdNetwork::Configure(settings);
    AdNetwork::RequestInterstitial("unit");
    // Far longer than any latency used here, so silence means no answer and not a late one.
    RunSeconds(100);
    EXPECT_EQ(loaded + static_cast<int>(errors.size()), 0);
}

// Tries each of the eight calls against each of the eight settings, 64 pairs in all, to show that
// a configured call throws and leaves the other seven working. Showing with nothing loaded must
// not throw either.
TEST_F(AdNetworkTest, ConfiguredCallsThrowAndOthersDoNot) {
    const AdNetworkCall calls[] = {AdNetworkCall::LoadPlugins,      AdNetworkCall::RequestInterstitial,
                                   AdNetworkCall::RequestRewarded,  AdNetworkCall::RequestBanner,
                                   AdNetworkCall::ShowInterstitial, AdNetworkCall::ShowRewarded,
                                   AdNetworkCall::DestroyBanner,    AdNetworkCall::SetConsent};
    auto invoke = [](AdNetworkCall call) {
        switch (call) {
            case AdNetworkCall::LoadPlugins:
                AdNetwork::LoadPlugins({"unit"});
                break;
            case AdNetworkCall::RequestInterstitial:
                AdNetwork::RequestInterstitial("unit");
                break;
            case AdNetworkCall::RequestRewarded:
                AdNetwork::RequestRewardedVideo("unit");
                break;
            case AdNetworkCall::RequestBanner:
                AdNetwork::RequestBanner("unit", platform::AdPosition::BottomCenter, 320, 50);
                break;
            case AdNetworkCall::ShowInterstitial:
                AdNetwork::ShowInterstitial("unit");
                break;
            case AdNetworkCall::ShowRewarded:
                AdNetwork::ShowRewardedVideo("unit");
                break;
            case AdNetworkCall::DestroyBanner:
                AdNetwork::DestroyBanner("unit");
                break;
            case AdNetworkCall::SetConsent:
                AdNetwork::SetConsent(true);
                break;
        }
    };
    for (AdNetworkCall throwing : calls) {
        AdNetworkSettings settings;
        settings.throwingCalls = {throwing};
        for (AdNetworkCall call : calls) {
            // A banner request in flight, so that destroying it is valid.
            AdNetwork::Configure({});
            AdNetwork::RequestBanner("unit", platform::AdPosition::BottomCenter, 320, 50);
            // The throwing setting goes in only after the banner request; otherwise that
            // preparation would itself throw when RequestBanner is the configured call.
            AdNetwork::Configure(settings);
            SCOPED_TRACE(std::string(platform::AdNetworkCallName(throwing)) + " set, calling " +
                         std::string(platform::AdNetworkCallName(call)));
            if (call == throwing)
                EXPECT_THROW(invoke(call), platform::AdNetworkError);
            else
                EXPECT_NO_THROW(invoke(call));
        }
    }
}

TEST_F(AdNetworkTest, ShownAdIsOnScreenUntilItClosesItselfHeadless) {
    AdNetwork::RequestInterstitial("unit");
    RunSeconds(0.6);
    AdNetwork::ShowInterstitial("unit");
    EXPECT_EQ(shown, 0) << "shown is reported from the frame";
    ASSERT_NE(AdNetwork::FullScreenOnScreen(), nullptr);
    EXPECT_EQ(AdNetwork::FullScreenOnScreen()->kind, AdKind::Interstitial);
    EXPECT_FALSE(AdNetwork::IsLoaded(AdKind::Interstitial, "unit")) << "a shown ad is used up";
    engine.Frame();
    EXPECT_EQ(shown, 1);
    // With the frame above this makes 1.92 s on screen, just short of the 2 s auto-close; the next
    // 0.2 s passes it.
    RunSeconds(1.9);
    EXPECT_EQ(closed, 0);
    RunSeconds(0.2);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(AdNetwork::FullScreenOnScreen(), nullptr);
}

// No frame runs between showing and closing, so Shown is still pending when the close comes.
// Closing has to deliver it first, to keep listeners from seeing a close without a show.
TEST_F(AdNetworkTest, CloseButtonClosesAtOnceWithShownFirst) {
    std::vector<std::string> order;
    AdNetwork::Events(AdKind::Interstitial).Shown.AddListener([&](const std::string&) {
        order.push_back("shown");
    });
    AdNetwork::Events(AdKind::Interstitial).Closed.AddListener([&](const std::string&) {
        order.push_back("closed");
    });
    AdNetwork::RequestInterstitial("unit");
    RunSeconds(0.6);
    AdNetwork::ShowInterstitial("unit");
    AdNetwork::CloseFullScreen();
    EXPECT_EQ(order, (std::vector<std::string>{"shown", "closed"}));
    // With nothing on screen a second close does nothing and raises no further event.
    AdNetwork::CloseFullScreen();
    EXPECT_EQ(closed, 1);
}

// Covers two refusals, each of which logs one warning: showing before anything is loaded, and
// showing a rewarded ad over an interstitial. The refused rewarded ad is not used up and stays
// loaded.
TEST_F(AdNetworkTest, ShowingAnUnloadedAdOrOverAnotherShowsNothing) {
    AdNetwork::ShowInterstitial("unit");
    EXPECT_EQ(AdNetwork::FullScreenOnScreen(), nullptr);
    AdNetwork::RequestInterstitial("unit");
    AdNetwork::LoadPlugins({"video"});
    AdNetwork::RequestRewardedVideo("video");
    RunSeconds(0.6);
    AdNetwork::ShowInterstitial("unit");
    AdNetwork::ShowRewardedVideo("video");
    EXPECT_EQ(AdNetwork::FullScreenOnScreen()->kind, AdKind::Interstitial);
    EXPECT_TRUE(AdNetwork::IsLoaded(AdKind::Rewarded, "video"));
    EXPECT_EQ(log.Count(platform::LogLevel::Warning, "AdNetwork:"), 2u);
}

TEST_F(AdNetworkTest, RewardedClosedEarlyComesBeforeTheAutoClose) {
    AdNetworkSettings settings;
    settings.latencySeconds = 0;
    settings.autoCloseSeconds = 5;
    settings.closeRewardedEarly = true;
    // The run of 0.6 s passes this early close but is far from the 5 s auto-close, so a close seen
    // by then can only be the early one.
    settings.earlyCloseSeconds = 0.5;
    AdNetwork::Configure(settings);
    int rewardedClosed = 0;
    AdNetwork::Events(AdKind::Rewarded).Closed.AddListener([&](const std::string&) { ++rewardedClosed; });
    AdNetwork::RequestRewardedVideo("unit");
    engine.Frame();
    AdNetwork::ShowRewardedVideo("unit");
    RunSeconds(0.6);
    EXPECT_EQ(rewardedClosed, 1);
}

// A banner needs no show call: it appears once its request is answered. Destroying it takes effect
// at once, and a second destroy throws although no throwing call is configured.
TEST_F(AdNetworkTest, BannerIsOnScreenOnceLoadedAndDestroyingANoneThrows) {
    AdNetwork::RequestBanner("unit", platform::AdPosition::TopCenter, 320, 50);
    EXPECT_EQ(AdNetwork::BannerOnScreen(), nullptr);
    RunSeconds(0.6);
    const platform::BannerAd* banner = AdNetwork::BannerOnScreen();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->position, platform::AdPosition::TopCenter);
    EXPECT_EQ(banner->height, 50);
    AdNetwork::DestroyBanner("unit");
    EXPECT_EQ(AdNetwork::BannerOnScreen(), nullptr);
    EXPECT_THROW(AdNetwork::DestroyBanner("unit"), platform::AdNetworkError);
}

// Two starts within the 0.3 s delay give one notification, absent at 0.2 s and there by 0.4 s. A
// start after that notifies again by the next frame, without a new delay.
TEST_F(AdNetworkTest, StartNotifiesAfterItsDelayAndAgainForALaterStart) {
    AdNetworkSettings settings;
    settings.startSeconds = 0.3;
    AdNetwork::Configure(settings);
    int started = 0;
    AdNetwork::OnSdkInitialized().AddListener([&] { ++started; });
    AdNetwork::Start();
    AdNetwork::Start();
    RunSeconds(0.2);
    EXPECT_EQ(started, 0);
    RunSeconds(0.2);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(AdNetwork::IsStarted());
    AdNetwork::Start();
    engine.Frame();
    EXPECT_EQ(started, 2);
}

// The two values are corrected differently: a fill rate of 1.5 is cut to the limit 1, while a
// negative latency goes back to the default. Each correction adds a warning.
TEST_F(AdNetworkTest, OutOfRangeSettingsAreClampedWithAWarning) {
    AdNetworkSettings settings;
    settings.fillRate = 1.5;
    settings.latencySeconds = -1;
    AdNetwork::Configure(settings);
    EXPECT_EQ(AdNetwork::Settings().fillRate, 1.0);
    EXPECT_EQ(AdNetwork::Settings().latencySeconds, AdNetworkSettings{}.latencySeconds);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning, "Ad network"), 2u);
}

// The data folder's sdk.json lays its "ads" members over the bundle's; the launch flags win over both.
TEST(AdNetworkSettingsTest, DataFolderFileThenLaunchOverrides) {
    TempDir dir;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the engine starts.
    std::ofstream(dir.Path() / "sdk.json")
        << R"({"ads": {"fillRate": 0.25, "errorText": "offline", "neverAnswer": "yes",
                       "throwingCalls": ["ShowRewarded", "Bogus"]}})";
    platform::LogCapture log;
    platform::Engine engine{DataDirOptions(dir.Path())};
    AdNetworkSettings loaded = AdNetwork::LoadSettings();
    EXPECT_EQ(loaded.fillRate, 0.25);
    EXPECT_EQ(loaded.errorText, "offline");
    EXPECT_FALSE(loaded.neverAnswer) << "a member of the wrong type keeps its default";
    // An unknown name is dropped and logged, while the valid one beside it is kept.
    EXPECT_EQ(loaded.throwingCalls, std::vector<AdNetworkCall>{AdNetworkCall::ShowRewarded});
    EXPECT_EQ(log.Count(platform::LogLevel::Error, "neverAnswer"), 1u);
    EXPECT_EQ(log.Count(platform::LogLevel::Error, "Bogus"), 1u);
    AdNetwork::SetLaunchOverrides(platform::AdsLaunchOverrides{0.75, 2.0});
    loaded = AdNetwork::LoadSettings();
    // The overrides outlive the load, so they are cleared before the checks to keep them out of
    // later tests.
    AdNetwork::SetLaunchOverrides({});
    EXPECT_EQ(loaded.fillRate, 0.75);
    EXPECT_EQ(loaded.latencySeconds, 2.0);
    EXPECT_EQ(loaded.errorText, "offline");
}

// The inner block ends the first engine before the second starts. The expected text comes from
// LoadSettings and not from a literal, so the test holds whatever the settings files say.
TEST(AdNetworkSettingsTest, ConfiguredSettingsLastOneRun) {
    {
        platform::Engine engine{platform::EngineOptions{}};
        AdNetworkSettings settings;
        settings.errorText = "this run only";
        AdNetwork::Configure(settings);
    }
    platform::Engine engine{platform::EngineOptions{}};
    EXPECT_EQ(AdNetwork::Settings().errorText, AdNetwork::LoadSettings().errorText);
    EXPECT_NE(AdNetwork::Settings().errorText, "this run only");
}
