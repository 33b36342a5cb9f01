#include <gtest/gtest.h>
#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

#include "platform/app/engine.h"
#include "platform/device/device.h"
#include "platform/log/debug.h"
#include "platform/sdk/analytics_log.h"
#include "platform/sdk/app_metrica.h"
#include "platform/sdk/facebook_sdk.h"
#include "platform/sdk/game_analytics.h"
#include "platform/sdk/install_identity.h"
#include "platform/sdk/remote_config.h"
#include "platform/sdk/sdk_config.h"
#include "platform/sdk/sdk_overrides.h"

using nlohmann::json;
using platform::AnalyticsLog;
using platform::AppMetrica;
using platform::GameAnalytics;

namespace {

// A headless engine over a fresh data folder (so events also go to analytics.jsonl).
class AnalyticsStandInTest : public ::testing::Test {
protected:
    AnalyticsStandInTest() {
        // mkdtemp overwrites the X's in place, so it needs a writable string, which then holds the
        // real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "vantor-sdk-XXXXXX").string();
        if (::mkdtemp(pattern.data())) dataDir = pattern;
    }
    // The engine goes first, so that nothing is using the folder when it is removed. The overrides
    // are process-wide and would leak into later tests. The error_code form of remove_all keeps a
    // failed removal from throwing out of a destructor.
    ~AnalyticsStandInTest() override {
        engine.reset();
        platform::SetSdkOverrides({});
        std::error_code error;
        std::filesystem::remove_all(dataDir, error);
    }
    void Start() {
        // Without this reset, make_unique would build the new engine while the old one was still
        // alive, since the assignment destroys the old one last.
        engine.reset();
        platform::EngineOptions options;
        options.dataDir = dataDir;
        engine = std::make_unique<platform::Engine>(options);
    }
    void WriteLocalSettings(const json& settings) { std::ofstream(dataDir / "sdk.json") << settings.dump(); }
    // A file that does not exist gives an empty list, which the tests use to show that nothing was
    // written. A line that is not valid JSON throws and fails the test.
    std::vector<json> FileLines() const {
        std::vector<json> lines;
        std::ifstream file(dataDir / AnalyticsLog::kFileName);
        for (std::string line; std::getline(file, line);) lines.push_back(json::parse(line));
        return lines;
    }

    std::filesystem::path dataDir;
    std::unique_ptr<platform::Engine> engine;
    platform::LogCapture log;
};

TEST(RemoteConfigTest, ValuesArriveAfterTheDelayOnce) {
    platform::RemoteConfig remote;
    remote.Configure({{"delaySeconds", 2}, {"values", {{"cohort", "variant_a"}, {"limit", 3}}}}, {});
    int updates = 0;
    remote.Updated.AddListener([&] { ++updates; });
    // Fetched at 10 with a delay of 2, the values are due at 12: the poll at 11.9 is too early and
    // the one at exactly 12 delivers. The poll at 20 must not raise Updated again.
    remote.StartFetch(10);
    remote.Poll(11.9);
    EXPECT_FALSE(remote.IsReady());
    EXPECT_EQ(remote.GetValue("cohort", "none"), "none");
    remote.Poll(12);
    remote.Poll(20);
    EXPECT_TRUE(remote.IsReady());
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(remote.GetValue("cohort", "none"), "variant_a");
    // The number 3 in the settings is handed out as text.
    EXPECT_EQ(remote.GetValue("limit", "none"), "3");
    EXPECT_EQ(remote.GetValue("absent", "none"), "none");
}

TEST(RemoteConfigTest, NeverArrivesWhenToldSo) {
    // The word "never" and a negative delay mean the same; even a poll at 1e9 seconds delivers
    // nothing.
    for (json delay : {json("never"), json(-1)}) {
        platform::RemoteConfig remote;
        remote.Configure({{"delaySeconds", delay}, {"values", {{"cohort", "variant_a"}}}}, {});
        remote.StartFetch(0);
        remote.Poll(1e9);
        EXPECT_FALSE(remote.IsReady()) << delay;
    }
}

TEST(RemoteConfigTest, LaunchOverridesReplaceCohortAndDelay) {
    platform::SdkOverrides overrides;
    overrides.remoteCohort = "variant_b";
    overrides.remoteDelaySeconds = 0;
    platform::RemoteConfig remote;
    remote.Configure({{"delaySeconds", "never"}, {"values", {{"cohort", "variant_a"}}}}, overrides);
    remote.StartFetch(5);
    // An overriding delay of 0 beats the configured "never", and a poll at the very time of the
    // fetch is enough.
    remote.Poll(5);
    EXPECT_EQ(remote.GetValue("cohort", ""), "variant_b");
    overrides.remoteDelaySeconds = -1;
    // The same object is configured again after it was ready. The new fetch has to start from not
    // ready, and the overriding -1 now beats a configured delay of 0.
    remote.Configure({{"delaySeconds", 0}}, overrides);
    remote.StartFetch(0);
    remote.Poll(100);
    EXPECT_FALSE(remote.IsReady());
}

// The cohort the weights hand out to an install, once the values have arrived.
std::string CohortFor(const json& section, const std::string& identity,
                      const platform::SdkOverrides& overrides = {}) {
    // A new object for each call, so no earlier cohort can carry over and a repeated answer comes
    // from the identity alone. The poll at 100 covers any delay up to 100 s.
    platform::RemoteConfig remote;
    remote.Configure(section, overrides, identity);
    remote.StartFetch(0);
    remote.Poll(100);
    return remote.GetValue("cohort", "none");
}

// The delay of 0 lets the single poll in CohortFor deliver. Weights are relative and need not add
// up to 1: 3, 1 and 0 stand for shares of 0.75, 0.25 and 0.
json Weights(double control, double variantA, double variantB) {
    return {{"delaySeconds", 0},
            {"cohortWeights",
             {{{"cohort", "control"}, {"weight", control}},
              {{"cohort", "variant_a"}, {"weight", variantA}},
              {{"cohort", "variant_b"}, {"weight", variantB}}}}};
}

TEST(RemoteConfigTest, WeightsPlaceEachInstallInOneCohortInProportion) {
    struct Case {
        const char* name;
        json section;
        double control, variantA, variantB;  // expected shares
    };
    const Case cases[] = {
        {"even", Weights(1, 1, 1), 1 / 3., 1 / 3., 1 / 3.},
        {"three to one", Weights(3, 1, 0), 0.75, 0.25, 0},
        {"one cohort", Weights(0, 2, 0), 0, 1, 0},
    };
    // For a share of one third, 3000 draws have a standard deviation of about 0.009, so the margin
    // of 0.03 below is over three of them. A much smaller number of installs would need a wider
    // margin.
    constexpr int kInstalls = 3000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, int> counts;
        for (int install = 0; install < kInstalls; ++install) {
            const std::string identity = "install-" + std::to_string(install);
            const std::string cohort = CohortFor(c.section, identity);
            ++counts[cohort];
            // Every 500th install is asked again, six in all, to show that its cohort does not
            // change between calls.
            if (install % 500 == 0) {
                EXPECT_EQ(CohortFor(c.section, identity), cohort) << identity;
            }
        }
        // Every install must get some cohort; "none" is the fallback that CohortFor returns when
        // there is none.
        EXPECT_EQ(counts["none"], 0);
        EXPECT_NEAR(counts["control"] / double(kInstalls), c.control, 0.03);
        EXPECT_NEAR(counts["variant_a"] / double(kInstalls), c.variantA, 0.03);
        EXPECT_NEAR(counts["variant_b"] / double(kInstalls), c.variantB, 0.03);
    }
}

TEST(RemoteConfigTest, AGivenCohortOrTheLaunchOverrideWinsOverTheWeights) {
    json section = Weights(1, 1, 1);
    platform::SdkOverrides overrides;
    overrides.remoteCohort = "variant_b";
    EXPECT_EQ(CohortFor(section, "install-1", overrides), "variant_b");
    // A cohort named in the values switches the weights off for everybody. Twenty installs in a
    // row landing on variant_a by even weights would be a chance of one in three to the twentieth
    // power.
    section["values"] = {{"cohort", "variant_a"}};
    for (int install = 0; install < 20; ++install)
        EXPECT_EQ(CohortFor(section, "install-" + std::to_string(install)), "variant_a");
}

TEST(RemoteConfigTest, BadWeightsHandOutNoCohort) {
    // In turn: no entries, not a list, a negative weight, and an entry without a cohort name. Each
    // gives the fallback and one error, not a guess at what was meant.
    for (json weights :
         {json::array(), json("control"), json::array({{{"cohort", "control"}, {"weight", -1}}}),
          json::array({{{"weight", 1}}})}) {
        SCOPED_TRACE(weights.dump());
        // A capture made for each case, so the count of 1 below belongs to this case alone.
        platform::LogCapture log;
        EXPECT_EQ(CohortFor({{"delaySeconds", 0}, {"cohortWeights", weights}}, "install-1"), "none");
        EXPECT_EQ(log.Count(platform::LogLevel::Error, "remoteConfig.cohortWeights"), 1u);
    }
}

TEST_F(AnalyticsStandInTest, TheInstallIdentityIsKeptInTheDataFolderAndReplacedWhenDamaged) {
    Start();
    const std::string first = platform::InstallIdentity();
    EXPECT_EQ(first.size(), 32u);
    std::string stored;
    std::getline(std::ifstream(dataDir / "install_id"), stored);
    EXPECT_EQ(stored, first);
    Start();
    EXPECT_EQ(platform::InstallIdentity(), first) << "the next launch of the same install";

    // Damages the stored identity between launches. The next Start must make a new one, warn once
    // and save it, so that later launches agree on the replacement.
    std::ofstream(dataDir / "install_id") << "not an identity\n";
    Start();
    const std::string replaced = platform::InstallIdentity();
    EXPECT_NE(replaced, first);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning, "is not valid; a new one replaces it"), 1u);
    std::getline(std::ifstream(dataDir / "install_id"), stored);
    EXPECT_EQ(stored, replaced);
}

TEST_F(AnalyticsStandInTest, TheShippedWeightsSplitInstallsOverEveryCohortAndEachKeepsItsOwn) {
    Start();
    // Loaded before any local settings exist, so this is the section as shipped. It serves as the
    // reference for the launches below.
    const json section = platform::LoadSdkSection("remoteConfig");
    std::set<std::string> cohorts;
    for (int install = 0; install < 300; ++install)
        cohorts.insert(CohortFor(section, "install-" + std::to_string(install)));
    EXPECT_EQ(cohorts, (std::set<std::string>{"control", "variant_a", "variant_b"}));

    // Through the analytics stand-in: the install's cohort, the same at the next launch.
    WriteLocalSettings({{"remoteConfig", {{"delaySeconds", 0}}}});
    std::string handedOut;
    for (int launch = 0; launch < 2; ++launch) {
        Start();
        GameAnalytics::Initialize();
        // Values are delivered by the running frames, so even a delay of 0 needs some before the
        // cohort can be read.
        engine->RunFrames(2);
        const std::string cohort = GameAnalytics::GetRemoteConfigsValueAsString("cohort", "none");
        // The local settings name only the delay. A match with the shipped section shows that they
        // are merged key by key and leave the shipped weights in force.
        EXPECT_EQ(cohort, CohortFor(section, platform::InstallIdentity()));
        if (launch == 1) {
            EXPECT_EQ(cohort, handedOut);
        }
        handedOut = cohort;
    }
}

TEST_F(AnalyticsStandInTest, GameAnalyticsDeliversTheRemoteConfigurationFromTheFrame) {
    WriteLocalSettings({{"remoteConfig", {{"delaySeconds", 0.1}, {"values", {{"cohort", "variant_a"}}}}}});
    Start();
    int updates = 0;
    GameAnalytics::OnRemoteConfigsUpdated().AddListener([&] { ++updates; });
    GameAnalytics::Initialize();
    EXPECT_EQ(updates, 0);
    // Four frames are 0.08 s, short of the 0.1 s delay, and two more make 0.12 s. Initialize
    // itself does not call the listener, which gives callers time to finish their own setup.
    engine->RunFrames(4);
    EXPECT_EQ(updates, 0);
    engine->RunFrames(2);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(GameAnalytics::GetRemoteConfigsValueAsString("cohort", "x"), "variant_a");
}

TEST_F(AnalyticsStandInTest, EventsGoToTheFileAndMemoryOnlyOnceStartedAndSubmitting) {
    Start();
    // Sent before Initialize, so it is dropped and does not show up later.
    GameAnalytics::NewDesignEvent("before");
    GameAnalytics::Initialize();
    GameAnalytics::NewDesignEvent("first");
    GameAnalytics::SetEnabledEventSubmission(false);
    GameAnalytics::NewDesignEvent("muted");
    GameAnalytics::SetEnabledEventSubmission(true);
    GameAnalytics::NewProgressionEvent(platform::GAProgressionStatus::Complete, "Level 2", "zone", 7);

    // Five lines: the start, "first", the two switches of submission and the progression. "muted"
    // is lost, but turning submission off and on is recorded both times.
    std::vector<json> lines = FileLines();
    ASSERT_EQ(lines.size(), 5u);
    std::vector<std::string> names;
    for (const json& line : lines) names.push_back(line["event"]);
    EXPECT_EQ(names, (std::vector<std::string>{"start", "design", "event_submission", "event_submission",
                                               "progression"}));
    EXPECT_EQ(lines[1]["fields"], json({{"eventId", "first"}}));
    EXPECT_EQ(
        lines[4]["fields"],
        json(
            {{"status", "Complete"}, {"progression01", "Level 2"}, {"progression02", "zone"}, {"score", 7}}));
    EXPECT_EQ(AnalyticsLog::Events().size(), lines.size());
}

TEST_F(AnalyticsStandInTest, EachRunAppendsToTheSameFile) {
    Start();
    GameAnalytics::Initialize();
    Start();
    // The second engine begins with no events in memory and an uninitialized service, while the
    // file keeps the first start line and gains a second.
    EXPECT_TRUE(AnalyticsLog::Events().empty());
    EXPECT_FALSE(GameAnalytics::IsInitialized());
    GameAnalytics::Initialize();
    EXPECT_EQ(FileLines().size(), 2u);
}

TEST_F(AnalyticsStandInTest, FailingEventsThrowAsConfigured) {
    // Only the "ad" kind is told to fail, so the resource event further down has to go through.
    WriteLocalSettings({{"analytics", {{"gameAnalytics", {{"failingEvents", {"ad"}}}}}}});
    Start();
    GameAnalytics::Initialize();
    EXPECT_THROW(
        GameAnalytics::NewAdEvent(platform::GAAdAction::Show, platform::GAAdType::Banner, "sdk", "coins"),
        std::runtime_error);
    EXPECT_NO_THROW(GameAnalytics::NewResourceEvent(platform::GAResourceFlowType::Source, "Rewarded", 1,
                                                    "coins", "coins"));
}

TEST_F(AnalyticsStandInTest, AppMetricaBuffersUntilTheFlush) {
    Start();
    // Active right after Start, with no local settings and no call to activate it.
    ASSERT_TRUE(AppMetrica::IsActivated());
    AppMetrica::ReportEvent("level_start", {{"level", 1}});
    EXPECT_EQ(AppMetrica::bufferedCount(), 1u);
    // A reported event waits in the buffer and reaches the file with SendEventsBuffer, unlike the
    // GameAnalytics events above, which are written as they are sent.
    EXPECT_TRUE(FileLines().empty());
    AppMetrica::SendEventsBuffer();
    ASSERT_EQ(FileLines().size(), 1u);
    EXPECT_EQ(FileLines()[0]["service"], "AppMetrica");
    // The switch itself is recorded as the second line. The level 2 event that follows is dropped,
    // so the flush adds nothing and the count stays at 2.
    AppMetrica::SetStatisticsSending(false);
    AppMetrica::ReportEvent("level_start", {{"level", 2}});
    AppMetrica::SendEventsBuffer();
    EXPECT_EQ(FileLines().size(), 2u);
    EXPECT_EQ(FileLines()[1]["event"], "statistics_sending");
}

TEST_F(AnalyticsStandInTest, AppMetricaStaysSilentUntilActivated) {
    WriteLocalSettings({{"analytics", {{"appMetrica", {{"activated", false}}}}}});
    Start();
    EXPECT_FALSE(AppMetrica::IsActivated());
    AppMetrica::ReportEvent("level_start", {{"level", 1}});
    AppMetrica::SendEventsBuffer();
    EXPECT_TRUE(FileLines().empty());
}

TEST_F(AnalyticsStandInTest, WrongSettingTypesAreLoggedAndDefaultsKept) {
    // A string where a boolean is expected, and a string where a list of calls is expected: one
    // error each.
    WriteLocalSettings(
        {{"analytics", {{"appMetrica", {{"activated", "yes"}, {"failingCalls", "reportEvent"}}}}}});
    Start();
    // The value kept is the built-in default, which is inactive, and not what applies without
    // local settings, where the service starts activated.
    EXPECT_FALSE(AppMetrica::IsActivated());
    EXPECT_NO_THROW(AppMetrica::ReportEvent("x", json::object()));
    EXPECT_EQ(log.Count(platform::LogLevel::Error, "analytics.appMetrica"), 2u);
}

// One outcome of Init. A failed start still runs the callback, so a caller waiting for it is not
// left hanging; a throw is the one case here in which it does not run.
struct FacebookCase {
    const char* name;
    json settings;
    bool initializedAfter;
    bool callbackRuns;
    bool throws;
};

class FacebookSdkTest : public AnalyticsStandInTest, public ::testing::WithParamInterface<FacebookCase> {};

TEST_P(FacebookSdkTest, InitCompletesAsConfigured) {
    WriteLocalSettings({{"analytics", {{"facebook", GetParam().settings}}}});
    Start();
    bool called = false;
    // The callback writes to a local by reference and runs in a later frame, so that local has to
    // outlive the frame below.
    auto init = [&] { platform::FacebookSdk::Init([&] { called = true; }); };
    if (GetParam().throws)
        EXPECT_THROW(init(), std::runtime_error);
    else
        init();
    // Init does not run the callback inside its own call, even when it succeeds; the next frame
    // does.
    EXPECT_FALSE(called);
    engine->Frame();
    EXPECT_EQ(called, GetParam().callbackRuns);
    EXPECT_EQ(platform::FacebookSdk::IsInitialized(), GetParam().initializedAfter);
}

// The case name becomes part of the test name, so it has to be unique and may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FacebookSdkTest,
    ::testing::Values(FacebookCase{"Succeeds", json::object(), true, true, false},
                      FacebookCase{"Fails", {{"initSucceeds", false}}, false, true, false},
                      FacebookCase{"Throws", {{"initThrows", true}}, false, false, true}),
    [](const ::testing::TestParamInfo<FacebookCase>& info) { return std::string(info.param.name); });

TEST_F(AnalyticsStandInTest, WithoutADataFolderEventsStayInMemory) {
    engine.reset();
    // Default options name no data folder. The fixture's folder still exists, which lets the last
    // check show that nothing was written there.
    engine = std::make_unique<platform::Engine>(platform::EngineOptions{});
    GameAnalytics::Initialize();
    EXPECT_TRUE(AnalyticsLog::FilePath().empty());
    EXPECT_EQ(AnalyticsLog::Events().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dataDir / AnalyticsLog::kFileName));
}

TEST_F(AnalyticsStandInTest, LanguageOverrideAppliesToTheDevice) {
    platform::SdkOverrides overrides;
    // Lower case is accepted, so names are matched without regard to case.
    overrides.language = "german";
    platform::SetSdkOverrides(overrides);
    EXPECT_EQ(platform::Device::systemLanguage(), platform::SystemLanguage::German);
    overrides.language = "Elvish";
    platform::SetSdkOverrides(overrides);
    EXPECT_EQ(log.Count(platform::LogLevel::Error, "Unknown language 'Elvish'"), 1u);
    platform::SetSdkOverrides({});
}

// Across sessions the record stays within its size: past the limit the file becomes
// analytics.jsonl.1 and a fresh one starts, whole lines in each, the newest event in the fresh one.
TEST_F(AnalyticsStandInTest, TheRecordIsRotatedWithinAFixedSizeAcrossSessions) {
    const std::string padding(400, 'x');
    // The counter runs on across sessions, so each event has its own number and the last is 5999.
    int sent = 0;
    for (int session = 0; session < 3; ++session) {
        Start();
        // At over 400 bytes an event, the three sessions write more than 2.4 MB in total, which
        // has to end up in two files of limited size.
        for (int i = 0; i < 2000; ++i)
            AnalyticsLog::Append("GameAnalytics", "design", {{"n", sent++}, {"pad", padding}});
    }
    std::vector<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(dataDir)) {
        const std::string name = file.path().filename().string();
        // A search that may match only at position 0 is a prefix test: it keeps the log and its
        // rotated copies and skips other files in the folder.
        if (name.rfind(AnalyticsLog::kFileName, 0) != 0) continue;
        names.push_back(name);
        EXPECT_LE(file.file_size(), AnalyticsLog::kFileBytes) << name;
        // Each line is parsed by itself, so an event cut in two by the rotation would show up as
        // invalid JSON.
        std::ifstream lines(file.path());
        for (std::string line; std::getline(lines, line);)
            EXPECT_TRUE(json::accept(line)) << name << ": " << line.substr(0, 80);
    }
    // Directory iteration has no fixed order, so the names are sorted before comparing. Exactly
    // two may remain: older records are given up and do not pile up as further numbered files.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"analytics.jsonl", "analytics.jsonl.1"}));
    const std::vector<json> current = FileLines();
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(current.back()["fields"]["n"], sent - 1);
}

}  // namespace
