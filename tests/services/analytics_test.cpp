/*
 * Checks what the game's analytics calls leave in the analytics file for GameAnalytics and
 * AppMetrica. A test picks the active cohort and its ads provider, starts GameAnalytics, makes the
 * calls, then reads the file back one service at a time. The order matters: reports made before a
 * service has started, or while consent is withdrawn, do not reach its part of the file. The file,
 * the captured log and the stored preferences carry over a Launch(), so counts taken after a
 * relaunch cover the earlier launches too.
 */
#include "platform/sdk/app_metrica.h"
#include "platform/sdk/game_analytics.h"
#include "platform/store/player_prefs.h"
#include "services/game_analytics_sdk_service.h"
#include "services/ombrix_analytics.h"
#include "services/ombrix_gdpr.h"
#include "services_fixture.h"

using nlohmann::json;
using platform::LogLevel;
using platform::PlayerPrefs;

namespace {

// GameAnalytics started, AppMetrica activated (the bundled SDK settings), a control cohort with
// the ads provider the test picks.
class AnalyticsTest : public ServicesTest {
protected:
    // Makes control the active cohort each time it is called, so a test that needs another cohort
    // has to select it after this call.
    void StartServices(AdsProvider provider = AdsProvider::NoAds) {
        SelectCohort("control", provider);
        GameAnalyticsSDKService::Initialize({});
    }
    // Changes only the cohort active in memory and leaves the stored name alone. That is how tests
    // act out a launch that runs a cohort without having placed the player in it.
    static void SelectCohort(const std::string& name, AdsProvider provider = AdsProvider::NoAds) {
        auto cohort = std::make_shared<CohortData>(Cohort(name, 0));
        cohort->MainPreset->CurrentAdsProvider = provider;
        ActiveCohort() = cohort;
    }
    // The selection placed the player in the cohort and stored its name.
    static void PlaceInCohort(const std::string& name) {
        SelectCohort(name);
        PlayerPrefs::SetString(OmbrixAbTestManager::COHORT_KEY, name);
    }
    // The file's events of one service, without the service's own start and switch records.
    std::vector<json> Events(const char* service) const {
        // File order is kept, so tests can address events by index. Lines of earlier launches in
        // the same test are included.
        std::vector<json> events;
        for (const json& line : AnalyticsFileLines()) {
            std::string name = line["event"];
            if (line["service"] == service && name != "start" && name != "event_submission" &&
                name != "statistics_sending")
                events.push_back(line);
        }
        return events;
    }
    // Builds the expected line without a time, the form ExpectLine compares against.
    static json Line(const char* service, const char* event, json fields) {
        return {{"service", service}, {"event", event}, {"fields", std::move(fields)}};
    }
    // Compares a file line without its time.
    static void ExpectLine(json line, const json& expected) {
        // The time differs from run to run, so only its presence is checked. Without this check a
        // line lacking it would pass, because erasing a missing key does nothing. The line is a
        // copy, so the caller's keeps its time.
        ASSERT_TRUE(line.contains("time"));
        line.erase("time");
        EXPECT_EQ(line, expected);
    }
};

TEST_F(AnalyticsTest, LevelStartReachesBothServicesInTheFile) {
    StartServices();
    OmbrixAnalytics::StartLevel(1);
    std::vector<json> ga = Events("GameAnalytics");
    std::vector<json> metrica = Events("AppMetrica");
    ASSERT_EQ(ga.size(), 1u);
    ASSERT_EQ(metrica.size(), 1u);
    ExpectLine(ga[0],
               Line("GameAnalytics", "progression", {{"status", "Start"}, {"progression01", "Level 1"}}));
    ExpectLine(metrica[0], Line("AppMetrica", "level_start", {{"level", 1}}));
    // With AppMetrica activated the report goes straight to the file and nothing may be left
    // waiting in the buffer.
    EXPECT_EQ(platform::AppMetrica::bufferedCount(), 0u);
}

// One way for a level to end, with the fields each service should receive for it. The reason
// appears only in the GameAnalytics fields, the result only in the AppMetrica ones.
struct EndLevelCase {
    const char* name;
    bool complete;
    LevelResult result;
    const char* reason;
    json gameAnalytics;
    json appMetrica;
};

class EndLevelTest : public AnalyticsTest, public ::testing::WithParamInterface<EndLevelCase> {};

TEST_P(EndLevelTest, LevelEndReachesBothServicesInTheFile) {
    const EndLevelCase& c = GetParam();
    StartServices();
    // Level 3, score 120, time 47 and progress 35 are the same in each case. GameAnalytics gets
    // the level and the score; AppMetrica gets the level, the time and the progress. Distinct
    // numbers make a swapped argument show up.
    OmbrixAnalytics::EndLevel(3, 120, c.complete, 47, 35, c.result, c.reason);
    std::vector<json> ga = Events("GameAnalytics");
    std::vector<json> metrica = Events("AppMetrica");
    ASSERT_EQ(ga.size(), 1u);
    ASSERT_EQ(metrica.size(), 1u);
    ExpectLine(ga[0], Line("GameAnalytics", "progression", c.gameAnalytics));
    ExpectLine(metrica[0], Line("AppMetrica", "level_finish", c.appMetrica));
}

// The complete flag alone separates "Complete" from "Fail", so leaving and losing look alike to
// GameAnalytics unless there is a reason. An empty reason leaves progression02 out altogether
// instead of sending it blank.
INSTANTIATE_TEST_SUITE_P(
    Cases, EndLevelTest,
    ::testing::Values(
        EndLevelCase{"Leave",
                     false,
                     LevelResult::leave,
                     "",
                     {{"status", "Fail"}, {"progression01", "Level 3"}, {"score", 120}},
                     {{"level", 3}, {"result", "leave"}, {"time", 47}, {"progress", 35}}},
        EndLevelCase{"Win",
                     true,
                     LevelResult::win,
                     "",
                     {{"status", "Complete"}, {"progression01", "Level 3"}, {"score", 120}},
                     {{"level", 3}, {"result", "win"}, {"time", 47}, {"progress", 35}}},
        EndLevelCase{
            "LoseWithReason",
            false,
            LevelResult::lose,
            "zone",
            {{"status", "Fail"}, {"progression01", "Level 3"}, {"progression02", "zone"}, {"score", 120}},
            {{"level", 3}, {"result", "lose"}, {"time", 47}, {"progress", 35}}}),
    [](const ::testing::TestParamInfo<EndLevelCase>& info) { return std::string(info.param.name); });

// The short overload has no result, time or progress to pass on, which are fields of AppMetrica's
// level_finish, so only the GameAnalytics progression is written.
TEST_F(AnalyticsTest, ShortLevelEndReachesGameAnalyticsOnly) {
    StartServices();
    OmbrixAnalytics::EndLevel(2, 10, true, "");
    EXPECT_EQ(Events("GameAnalytics").size(), 1u);
    EXPECT_TRUE(Events("AppMetrica").empty());
}

// Selecting a cohort does not start GameAnalytics, so both of its reports are lost. AppMetrica
// does not depend on that start: its one line comes from StartLevel, as showing an ad reports
// nothing to it.
TEST_F(AnalyticsTest, ReportsBeforeTheStartAreDropped) {
    SelectCohort("control");
    OmbrixAnalytics::StartLevel(1);
    OmbrixAnalytics::AdShow(AdsType::Rewarded, AdsPlacement::keys, "undefined");
    EXPECT_TRUE(Events("GameAnalytics").empty());
    EXPECT_EQ(Events("AppMetrica").size(), 1u);
}

TEST_F(AnalyticsTest, AppMetricaReportsWaitForItsOutsideStart) {
    // Switches AppMetrica off before anything is reported. The level start must then stay out of
    // its part of the file without holding back the GameAnalytics event.
    platform::AppMetrica::SetActivated(false);
    StartServices();
    OmbrixAnalytics::StartLevel(1);
    EXPECT_TRUE(Events("AppMetrica").empty());
    EXPECT_EQ(Events("GameAnalytics").size(), 1u);
}

// The two flags say which GameAnalytics events one shown ad should produce. They are independent,
// so a case can expect none, one or both.
struct AdShowCase {
    const char* name;
    AdsProvider provider;
    AdsType type;
    bool resourceEvent;
    bool adEvent;
};

class AdShowTest : public AnalyticsTest, public ::testing::WithParamInterface<AdShowCase> {};

TEST_P(AdShowTest, SendsTheResourceAndAdEventsTheProviderAllows) {
    const AdShowCase& c = GetParam();
    StartServices(c.provider);
    OmbrixAnalytics::AdShow(c.type, AdsPlacement::keys, "undefined");
    std::vector<json> events = Events("GameAnalytics");
    // Each flag counts as 0 or 1, so the sum is the exact number of events and an unexpected extra
    // one fails. The ASSERT also protects the indexing below.
    ASSERT_EQ(events.size(), static_cast<std::size_t>(c.resourceEvent) + static_cast<std::size_t>(c.adEvent));
    // The resource event comes before the ad event. When only the ad event is expected it sits at
    // index 0, so the index moves on only after a resource event was checked.
    std::size_t next = 0;
    if (c.resourceEvent) {
        ExpectLine(events[next++], Line("GameAnalytics", "resource",
                                        {{"flowType", "Source"},
                                         {"currency", AdsTypeName(c.type)},
                                         {"amount", 1.0},
                                         {"itemType", "keys"},
                                         {"itemId", "keys"}}));
    }
    if (c.adEvent) {
        const char* adType = c.type == AdsType::Rewarded       ? "RewardedVideo"
                             : c.type == AdsType::Interstitial ? "Interstitial"
                                                               : "Banner";
        ExpectLine(events[next], Line("GameAnalytics", "ad",
                                      {{"adAction", "Show"},
                                       {"adType", adType},
                                       {"adSdkName", "undefined"},
                                       {"adPlacement", "keys"}}));
    }
}

// The rewarded and interstitial cases expect a resource event and the banner cases do not. The ad
// event is missing in both MoPub cases, so a MoPub banner sends nothing at all, while a rewarded
// ad with NoAds sends both.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdShowTest,
    ::testing::Values(AdShowCase{"RewardedWithMoPub", AdsProvider::MoPub, AdsType::Rewarded, true, false},
                      AdShowCase{"RewardedWithNoAds", AdsProvider::NoAds, AdsType::Rewarded, true, true},
                      AdShowCase{"InterstitialWithIronSource", AdsProvider::IronSource, AdsType::Interstitial,
                                 true, true},
                      AdShowCase{"BannerWithPellam", AdsProvider::Pellam, AdsType::Banner, false, true},
                      AdShowCase{"BannerWithMoPub", AdsProvider::MoPub, AdsType::Banner, false, false}),
    [](const ::testing::TestParamInfo<AdShowCase>& info) { return std::string(info.param.name); });

TEST_F(AnalyticsTest, UnknownAdsTypeIsLoggedAndSendsOnlyNothing) {
    StartServices();
    // The cast makes a type that matches none of the known ads. The call must stop before either
    // event and leave a single warning.
    OmbrixAnalytics::AdShow(static_cast<AdsType>(7), AdsPlacement::coins, "undefined");
    EXPECT_TRUE(Events("GameAnalytics").empty());
    EXPECT_EQ(log.Count(LogLevel::Warning, "undefined for sending to GA"), 1u);
}

TEST_F(AnalyticsTest, FailingServiceCallsAreLoggedAndTheGameGoesOn) {
    // Makes two kinds of GameAnalytics event and AppMetrica's reportEvent fail, while
    // GameAnalytics progression events still work.
    WriteLocalSdkSettings({{"analytics",
                            {{"gameAnalytics", {{"failingEvents", {"resource", "ad"}}}},
                             {"appMetrica", {{"failingCalls", {"reportEvent"}}}}}}});
    StartServices();
    OmbrixAnalytics::AdShow(AdsType::Interstitial, AdsPlacement::after_level, "undefined");
    OmbrixAnalytics::StartLevel(4);
    OmbrixAnalytics::EndLevel(4, 1, true, 9, 100, LevelResult::win);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Error sending NewResourceEvent to GA"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Error sending NewAdEvent to GA"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "YAP critical error SendStartLevel"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "YAP critical error SendFinishLevel"), 1u);
    // These are the progression events of StartLevel and EndLevel. The failed resource event did
    // not keep the ad event from being tried, nor did the failed ad stop the level reports.
    EXPECT_EQ(Events("GameAnalytics").size(), 2u);
    EXPECT_TRUE(Events("AppMetrica").empty());
}

TEST_F(AnalyticsTest, FirstLaunchStoresTheCohortAndEveryLaunchReportsIt) {
    StartServices();
    // Has to follow StartServices, which would otherwise put control back as the active cohort.
    // The mixed case shows that the name is stored and sent in lower case.
    PlaceInCohort("Variant_A");
    OmbrixAnalytics::SendPlayerCohortToAnalytics();
    EXPECT_EQ(PlayerPrefs::GetString(OmbrixAnalytics::PLAYER_COHORT_SENDED), "variant_a");

    Launch();
    // A saved level makes this launch look like that of an existing player. It still reports,
    // because the first launch left the cohort key behind.
    PlayerPrefs::SetInt("clevel", 4);
    StartServices();
    // Control is active now, yet the report must carry the recorded variant_a: what was stored on
    // the first launch outranks the cohort of the moment.
    SelectCohort("control");
    OmbrixAnalytics::SendPlayerCohortToAnalytics();

    std::vector<json> events = Events("GameAnalytics");
    // Each launch sends a design event and then a custom dimension. The file holds both launches,
    // so the design events are at 0 and 2 and the dimensions at 1 and 3.
    ASSERT_EQ(events.size(), 4u);
    for (std::size_t launch = 0; launch < 2; ++launch) {
        ExpectLine(events[2 * launch],
                   Line("GameAnalytics", "design", {{"eventId", "PlayerCohort:variant_a"}}));
        ExpectLine(events[2 * launch + 1],
                   Line("GameAnalytics", "custom_dimension_01", {{"value", "variant_a"}}));
    }
    EXPECT_EQ(log.Count(LogLevel::Info, "[EDITOR] Send cohort variant_a - 0"), 2u);
}

// A first launch whose remote configuration timed out runs control without storing it; the
// install's report goes out with the cohort a later launch stores, and stays that one.
TEST_F(AnalyticsTest, ACohortRunWithoutStoringIsNotReportedAndTheFirstStoredOneIs) {
    StartServices();
    OmbrixAnalytics::SendPlayerCohortToAnalytics();
    // The default "absent" tells a stored empty string from a missing key. The key must exist and
    // be empty: that marks an install whose cohort is still to be reported.
    EXPECT_EQ(PlayerPrefs::GetString(OmbrixAnalytics::PLAYER_COHORT_SENDED, "absent"), "");
    EXPECT_TRUE(Events("GameAnalytics").empty());
    // Without the empty marker, a saved level at the next launch would look like an install from
    // before cohort reporting and silence it for good.
    PlayerPrefs::SetInt("clevel", 3);

    Launch();
    StartServices();
    // Now the cohort is stored as well as active, so the empty marker can be filled with
    // variant_b.
    PlaceInCohort("variant_b");
    OmbrixAnalytics::SendPlayerCohortToAnalytics();
    // Control active at a later launch: the recorded cohort is reported.
    Launch();
    StartServices();
    OmbrixAnalytics::SendPlayerCohortToAnalytics();

    EXPECT_EQ(PlayerPrefs::GetString(OmbrixAnalytics::PLAYER_COHORT_SENDED), "variant_b");
    // One from the second launch and one from the third. The first launch sent nothing, and
    // control is not reported even though it is active in the third.
    EXPECT_EQ(log.Count(LogLevel::Info, "[EDITOR] Send cohort variant_b"), 2u);
    EXPECT_EQ(log.Count(LogLevel::Info, "[EDITOR] Send cohort control"), 0u);
}

TEST_F(AnalyticsTest, InstallWithASavedLevelButNoCohortKeyNeverReports) {
    // A saved level without the cohort key means the player was there before cohorts were
    // recorded. No key may be written either, or a later launch would start to report.
    PlayerPrefs::SetInt("clevel", 2);
    StartServices();
    OmbrixAnalytics::SendPlayerCohortToAnalytics();
    EXPECT_FALSE(PlayerPrefs::HasKey(OmbrixAnalytics::PLAYER_COHORT_SENDED));
    EXPECT_TRUE(Events("GameAnalytics").empty());
}

TEST_F(AnalyticsTest, EmptyCohortNameIsNeitherStoredNorSent) {
    StartServices();
    // Replaces the control cohort that StartServices selected. An unnamed cohort leaves no key at
    // all, unlike an active but unstored control, which leaves an empty one.
    SelectCohort("");
    OmbrixAnalytics::SendPlayerCohortToAnalytics();
    EXPECT_FALSE(PlayerPrefs::HasKey(OmbrixAnalytics::PLAYER_COHORT_SENDED));
    EXPECT_TRUE(Events("GameAnalytics").empty());
}

TEST_F(AnalyticsTest, ConsentChangesReachGameAnalyticsAndAppMetrica) {
    // The flow is on and consent is already given before the start, so event submission begins
    // switched on and the withdrawal has something to switch off.
    OmbrixGDPR::SetGDPREnabled(true);
    PlayerPrefs::SetInt(OmbrixGDPR::GDPR_STATUS_KEY, 1);
    StartServices();
    OmbrixAnalytics::WithdrawGDPR();
    OmbrixAnalytics::StartLevel(1);
    OmbrixAnalytics::AcceptGDPR();
    OmbrixAnalytics::StartLevel(2);

    std::vector<std::string> sequence;
    // Reads the raw lines instead of Events(), which would filter out the start and the switch
    // records whose order is the point here.
    for (const json& line : AnalyticsFileLines()) {
        std::string entry = line["service"].get<std::string>() + " " + line["event"].get<std::string>();
        if (line["fields"].contains("eventId")) entry += " " + line["fields"]["eventId"].get<std::string>();
        if (line["fields"].contains("enabled"))
            entry += line["fields"]["enabled"].get<bool>() ? " on" : " off";
        if (line["fields"].contains("progression01"))
            entry += " " + line["fields"]["progression01"].get<std::string>();
        sequence.push_back(entry);
    }
    // Withdrawal is reported before submission goes off, and acceptance after it comes back on;
    // the other way round GameAnalytics would drop both events. Level 1 falls between the two and
    // leaves no line. AppMetrica's level_start has no suffix because its level is not one of the
    // fields gathered above.
    EXPECT_EQ(sequence, (std::vector<std::string>{
                            "GameAnalytics start",
                            "GameAnalytics event_submission on",
                            "GameAnalytics design WithdrawGDPR",
                            "GameAnalytics event_submission off",
                            "AppMetrica statistics_sending off",
                            "GameAnalytics event_submission on",
                            "GameAnalytics design AcceptGDPR",
                            "AppMetrica statistics_sending on",
                            "GameAnalytics progression Level 2",
                            "AppMetrica level_start",
                        }));
}

TEST_F(AnalyticsTest, ConsentCallsDoNothingWhileTheFlowIsOff) {
    StartServices();
    OmbrixAnalytics::WithdrawGDPR();
    OmbrixAnalytics::StartLevel(1);
    // The single event is the level start: the withdrawal neither reported itself nor switched
    // submission off.
    EXPECT_EQ(Events("GameAnalytics").size(), 1u);
    EXPECT_TRUE(platform::AppMetrica::statisticsSending());
}

// A consent choice made before GameAnalytics has started, and whether an accept event is expected
// once it does.
struct ConsentBeforeStartCase {
    const char* name;
    bool accepted;
    bool acceptEventAtStart;
};

class ConsentBeforeStartTest : public AnalyticsTest,
                               public ::testing::WithParamInterface<ConsentBeforeStartCase> {};

TEST_P(ConsentBeforeStartTest, IsAppliedAtTheStart) {
    const ConsentBeforeStartCase& c = GetParam();
    OmbrixGDPR::SetGDPREnabled(true);
    if (c.accepted)
        OmbrixGDPR::AcceptConsent();
    else
        OmbrixGDPR::WithdrawConsent();
    // The choice cannot reach the service yet, so it is held. The start below has to apply it
    // without being told again.
    EXPECT_EQ(log.Count(LogLevel::Info, "Service not init. Setup delayed sending after was init"), 1u);
    StartServices();
    std::vector<json> events = Events("GameAnalytics");
    // Acceptance is sent late, as one design event. A withdrawal switches submission off and sends
    // no event of its own.
    ASSERT_EQ(events.size(), c.acceptEventAtStart ? 1u : 0u);
    if (c.acceptEventAtStart)
        ExpectLine(events[0], Line("GameAnalytics", "design", {{"eventId", "AcceptGDPR"}}));
    EXPECT_EQ(platform::GameAnalytics::eventSubmissionEnabled(), c.accepted);
    EXPECT_EQ(log.Count(LogLevel::Info, "Send custom event after init"), c.acceptEventAtStart ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsentBeforeStartTest,
                         ::testing::Values(ConsentBeforeStartCase{"Accepted", true, true},
                                           ConsentBeforeStartCase{"Withdrawn", false, false}),
                         [](const ::testing::TestParamInfo<ConsentBeforeStartCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(AnalyticsTest, MemoryCopyMatchesTheFile) {
    StartServices();
    OmbrixAnalytics::StartLevel(5);
    OmbrixAnalytics::EndLevel(5, 3, true, 20, 100, LevelResult::win);
    const auto& memory = platform::AnalyticsLog::Events();
    std::vector<json> file = AnalyticsFileLines();
    // Both sides are unfiltered, so start and switch records are compared too. Equal sizes are
    // asserted first because the loop indexes both with the same counter.
    ASSERT_EQ(memory.size(), file.size());
    for (std::size_t i = 0; i < file.size(); ++i) {
        EXPECT_EQ(file[i]["service"], memory[i].service);
        EXPECT_EQ(file[i]["event"], memory[i].name);
        EXPECT_EQ(file[i]["fields"], memory[i].fields);
        // The file's time has been through JSON text, so it is compared as a floating-point value
        // with a tiny tolerance instead of bit for bit.
        EXPECT_DOUBLE_EQ(file[i]["time"].get<double>(), memory[i].time);
    }
}

}  // namespace
