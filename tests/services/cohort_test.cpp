/*
 * Checks which cohort becomes active from a stored key, a remote value or neither, and what the
 * selection returns, stores and logs. A table of cases runs through one parameterized test, and
 * single tests cover odd cohort lists, missing presets and the state before a selection. Each test
 * starts from the fixture's fresh data folder and new engine, prepares the store or remote
 * settings first, then calls the selection and reads the outcome from its return value, the active
 * cohort, the store and the captured log.
 */
#include <optional>

#include "platform/sdk/game_analytics.h"
#include "platform/store/player_prefs.h"
#include "services/game_analytics_sdk_service.h"
#include "services_fixture.h"

using platform::LogLevel;
using platform::PlayerPrefs;

namespace {

struct CohortCase {
    const char* name;
    // Nothing here leaves the key unwritten, so the selection meets a player without a cohort.
    std::optional<std::string> stored;
    // The remote "cohort" value; nothing: GameAnalytics never started.
    std::optional<std::string> remote;
    // The cohort whose settings apply. It differs from the returned name when that name is not in
    // the list: a stored "retired" activates control, yet "retired" is returned.
    const char* expectedActive;
    const char* expectedRunning;
    // The stored key after the selection; nothing: absent.
    std::optional<std::string> expectedStored;
    // May be just a part of the logged line: one row leaves out the "[Ombrix] [ERROR]" prefix that
    // another spells out.
    const char* expectedLine;
    LogLevel expectedLevel;
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CohortSelectionTest : public ServicesTest, public ::testing::WithParamInterface<CohortCase> {};

TEST_P(CohortSelectionTest, SelectsStoresAndLogs) {
    const CohortCase& c = GetParam();
    if (c.stored) PlayerPrefs::SetString(OmbrixAbTestManager::COHORT_KEY, *c.stored);
    // The overrides must be in place before Initialize. With a delay of 0, one frame is enough for
    // the remote configuration to be ready, and the assertion ends the case early if it is not.
    if (c.remote) {
        platform::SdkOverrides overrides;
        overrides.remoteCohort = *c.remote;
        overrides.remoteDelaySeconds = 0;
        platform::SetSdkOverrides(overrides);
        GameAnalyticsSDKService::Initialize({});
        engine->Frame();
        ASSERT_TRUE(platform::GameAnalytics::IsRemoteConfigsReady());
    }

    std::string running = OmbrixAbTestManager::InitializeCohorts_RemoteGenerating(ThreeCohorts());

    ASSERT_TRUE(OmbrixAbTestManager::HasActiveCohort());
    EXPECT_EQ(OmbrixAbTestManager::GetActiveCohortName(), c.expectedActive);
    EXPECT_EQ(running, c.expectedRunning);
    // An absent key is checked with HasKey, since reading a string alone could not tell absent
    // from empty.
    if (c.expectedStored)
        EXPECT_EQ(PlayerPrefs::GetString(OmbrixAbTestManager::COHORT_KEY), *c.expectedStored);
    else
        EXPECT_FALSE(PlayerPrefs::HasKey(OmbrixAbTestManager::COHORT_KEY));
    EXPECT_EQ(log.Count(c.expectedLevel, c.expectedLine), 1u) << c.expectedLine;
    // For variant_a, at index 1, this gives "Active Cohort -> 1 - variant_a".
    std::string activeLine = "Active Cohort -> " +
                             std::to_string(OmbrixAbTestManager::GetActiveCohortIndex()) + " - " +
                             c.expectedActive;
    EXPECT_EQ(log.Count(LogLevel::Info, activeLine), 1u);
}

// The rows fill the fields in declaration order. The last argument turns each row's name into the
// test's suffix, so names must be unique and hold only characters valid in a test name.
// "Variant_A" against "variant_a" shows that names are compared with case.
INSTANTIATE_TEST_SUITE_P(
    Cases, CohortSelectionTest,
    ::testing::Values(
        CohortCase{"StoredKnown", "variant_a", std::nullopt, "variant_a", "variant_a", "variant_a",
                   "[Ombrix] Player already in cohort -> variant_a", LogLevel::Info},
        CohortCase{"StoredUnknownKeepsKey", "retired", std::nullopt, "control", "retired", "retired",
                   "[Ombrix] [ERROR] Saved cohort not contains in settings. Run default cohort-> control "
                   "without saving",
                   LogLevel::Warning},
        CohortCase{"StoredWinsOverRemote", "variant_a", "variant_b", "variant_a", "variant_a", "variant_a",
                   "[Ombrix] In save cohort -> variant_a", LogLevel::Info},
        CohortCase{"RemoteKnownIsStored", std::nullopt, "variant_b", "variant_b", "variant_b", "variant_b",
                   "[Ombrix] Cohort was received from GA and saved. Run cohort-> variant_b", LogLevel::Info},
        CohortCase{
            "RemoteUnknown", std::nullopt, "variant_z", "control", "variant_z", std::nullopt,
            "[Ombrix] [ERROR] Received cohort not contains in settings. Run default cohort-> control without "
            "saving",
            LogLevel::Warning},
        CohortCase{"RemoteCaseDiffers", std::nullopt, "Variant_A", "control", "Variant_A", std::nullopt,
                   "[Ombrix] Received cohort from GA Variant_A", LogLevel::Info},
        CohortCase{"RemoteOddCharactersOnlyCompared", std::nullopt, "../x'; DROP TABLE kv;--", "control",
                   "../x'; DROP TABLE kv;--", std::nullopt, "Received cohort not contains in settings",
                   LogLevel::Warning},
        CohortCase{
            "GameAnalyticsNotStarted", std::nullopt, std::nullopt, "control", "control", std::nullopt,
            "[Ombrix] [ERROR] Cohort not received from GA. Run default cohort-> control without saving",
            LogLevel::Warning}),
    [](const ::testing::TestParamInfo<CohortCase>& info) { return std::string(info.param.name); });

// Remote configuration can be ready and still carry no cohort; the outcome is then control,
// unsaved, with the same warning as when GameAnalytics never started.
TEST_F(ServicesTest, RemoteConfigurationWithoutCohortRunsControlUnsaved) {
    WriteLocalSdkSettings({{"remoteConfig", {{"cohortWeights", nullptr}}}});
    GameAnalyticsSDKService::Initialize({});
    // No override sets the delay to 0 here, so a second of frames is run instead of one.
    RunSeconds(1);
    ASSERT_TRUE(platform::GameAnalytics::IsRemoteConfigsReady());
    EXPECT_EQ(OmbrixAbTestManager::InitializeCohorts_RemoteGenerating(ThreeCohorts()), "control");
    EXPECT_FALSE(OmbrixAbTestManager::PlayerInCohort());
    EXPECT_EQ(log.Count(LogLevel::Warning, "Cohort not received from GA"), 1u);
}

TEST_F(ServicesTest, DuplicateNamesFirstCohortWins) {
    PlayerPrefs::SetString(OmbrixAbTestManager::COHORT_KEY, "twin");
    OmbrixAbTestManager::InitializeCohorts_RemoteGenerating(
        {Cohort("control", 0), Cohort("twin", 1), Cohort("twin", 2)});
    // Both twins share a name, so only the index tells them apart.
    EXPECT_EQ(OmbrixAbTestManager::GetActiveCohortIndex(), 1);
}

TEST_F(ServicesTest, SharedPresetsComeFromTheSelectedCohort) {
    std::vector<CohortData> cohorts = ThreeCohorts();
    cohorts[2].MainPreset->CoinsFromAds = 250;
    PlayerPrefs::SetString(OmbrixAbTestManager::COHORT_KEY, "variant_b");
    OmbrixAbTestManager::InitializeCohorts_RemoteGenerating(cohorts);
    // Comparing addresses shows that the active cohort shares the preset object itself, not a copy
    // with equal values.
    EXPECT_EQ(ActiveCohort()->MainPreset.get(), cohorts[2].MainPreset.get());
    EXPECT_EQ(ActiveCohort()->MainPreset->CoinsFromAds, 250);
}

TEST_F(ServicesTest, EmptyCohortListRunsControlDefaultsWithAnError) {
    // The built-in fallback is spelled "Control", unlike the "control" of the test lists.
    EXPECT_EQ(OmbrixAbTestManager::InitializeCohorts_RemoteGenerating({}), "Control");
    ASSERT_TRUE(OmbrixAbTestManager::HasActiveCohort());
    const CohortData& active = *ActiveCohort();
    EXPECT_EQ(active.CohortIndex, 0);
    // Stops here on a null preset, as MainPreset is dereferenced next.
    ASSERT_TRUE(active.MainPreset && active.SpecificPreset && active.LevelsPreset);
    EXPECT_EQ(active.MainPreset->CoinsFromAds, CommonGameConfig().CoinsFromAds);
    EXPECT_EQ(log.Count(LogLevel::Error, "no cohorts"), 1u);
}

TEST_F(ServicesTest, CohortMissingAPresetGetsANewPresetWithAnError) {
    std::vector<CohortData> cohorts = ThreeCohorts();
    // Empties the reference of variant_a, the cohort stored below; the selection must still
    // activate it, with a new preset of zero levels.
    cohorts[1].LevelsPreset = {};
    PlayerPrefs::SetString(OmbrixAbTestManager::COHORT_KEY, "variant_a");
    OmbrixAbTestManager::InitializeCohorts_RemoteGenerating(cohorts);
    ASSERT_EQ(OmbrixAbTestManager::GetActiveCohortName(), "variant_a");
    ASSERT_TRUE(ActiveCohort()->LevelsPreset);
    EXPECT_EQ(ActiveCohort()->LevelsPreset->Count(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "Cohort 'variant_a' has no LevelsPreset"), 1u);
}

TEST_F(ServicesTest, NoActiveCohortBeforeTheSelection) {
    EXPECT_FALSE(OmbrixAbTestManager::HasActiveCohort());
    EXPECT_EQ(OmbrixAbTestManager::GetActiveCohortName(), "");
    // -1 cannot be mistaken for a listed cohort, as control has index 0.
    EXPECT_EQ(OmbrixAbTestManager::GetActiveCohortIndex(), -1);
}

}  // namespace
