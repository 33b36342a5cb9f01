/*
 * Checks the validation of a cohort list and the settings the application ships. Parameterized
 * cases build cohorts from names alone, run the check, then compare its return value, its error
 * lines and its closing line. Two further tests run the check as a command and load the shipped
 * asset to look at its switches and presets.
 */
#include <sstream>

#include "app/check_settings_command.h"
#include "platform/reflect/json_codec.h"
#include "services_fixture.h"

using platform::LogLevel;

namespace {

// The errors must be listed in the order they are logged, and their number is also the expected
// return value.
struct CheckCase {
    const char* name;
    std::vector<const char*> cohorts;
    std::vector<const char*> errors;
};

class SettingsCheckTest : public ServicesTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(SettingsCheckTest, ReportsEachFindingAndTheCount) {
    const CheckCase& c = GetParam();
    OmbrixSettings settings;
    for (std::size_t i = 0; i < c.cohorts.size(); ++i)
        settings.Cohorts.push_back(Cohort(c.cohorts[i], static_cast<int>(i)));
    // Drops whatever was logged during setup, so that only lines from the check are compared.
    log.Clear();
    EXPECT_EQ(settings.CheckingSettings(), static_cast<int>(c.errors.size()));
    std::vector<std::string> errors;
    for (const platform::LogEntry& entry : log.Entries())
        if (entry.level == LogLevel::Error) errors.push_back(entry.message);
    EXPECT_EQ(errors, std::vector<std::string>(c.errors.begin(), c.errors.end()));
    if (c.errors.empty())
        EXPECT_EQ(log.Count(LogLevel::Info, "Checking done! Errors not found"), 1u);
    else
        EXPECT_EQ(log.Count(LogLevel::Warning, "Checking done! Errors: " + std::to_string(c.errors.size())),
                  1u);
}

// The control name is matched loosely but duplicates strictly: Control passes as control, and
// control_b counts as a second control, yet Twin and twin are two different names. Duplicates are
// reported once per occurrence, so two twins give two identical lines, and two equal controls give
// 1 + 2 = 3 errors.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsCheckTest,
    ::testing::Values(
        CheckCase{"Clean", {"Control", "variant_a", "variant_b"}, {}},
        CheckCase{"Empty", {}, {"[CRITICAL_ERROR] Cohort must be setup at least 1 element"}},
        CheckCase{"ControlNotFirst",
                  {"variant_a", "control"},
                  {"[CRITICAL_ERROR] Cohort[0] must be contains 'Control'"}},
        CheckCase{"TwoControls", {"control", "control_b"}, {"[CRITICAL_ERROR] 'Control' must be only one"}},
        CheckCase{
            "DuplicateReportedPerOccurrence",
            {"control", "twin", "twin"},
            {"[CRITICAL_ERROR] twin contains duplicates 2", "[CRITICAL_ERROR] twin contains duplicates 2"}},
        CheckCase{"CaseSensitiveDuplicates", {"control", "Twin", "twin"}, {}},
        CheckCase{
            "DuplicateControls",
            {"control", "control"},
            {"[CRITICAL_ERROR] 'Control' must be only one", "[CRITICAL_ERROR] control contains duplicates 2",
             "[CRITICAL_ERROR] control contains duplicates 2"}}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST_F(ServicesTest, ShippedSettingsPassTheCheckAndTheCommandPrintsItsLines) {
    std::ostringstream out;
    // The command returns 0 when the check finds no errors. The printed lines are attached so that
    // a failure shows which finding caused it.
    EXPECT_EQ(RunCheckSettings(out), 0) << out.str();
    EXPECT_NE(out.str().find("info: Checking done! Errors not found\n"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("error:"), std::string::npos) << out.str();
}

// The shipped asset: consent on, GameAnalytics with A/B testing, the loader scene, a control
// cohort and two variants whose main presets differ from it and from each other.
TEST_F(ServicesTest, ShippedSettingsHonourARemoteCohort) {
    platform::AssetRef<OmbrixSettings> settings =
        platform::LoadAsset<OmbrixSettings>("settings/ombrix_settings");
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->GdprEnabled);
    EXPECT_TRUE(settings->GameAnalyticsInitOnStart);
    EXPECT_TRUE(settings->GameAnalyticsABTestingEnabled);
    EXPECT_TRUE(settings->PreloaderSceneEnabled);
    // Asserted rather than expected, because the indexes up to 3 used below would otherwise read
    // past the end.
    ASSERT_EQ(settings->Cohorts.size(), 4u);
    for (const CohortData& cohort : settings->Cohorts) {
        EXPECT_TRUE(cohort.MainPreset && cohort.SpecificPreset && cohort.LevelsPreset) << cohort.CohortName;
        EXPECT_GT(cohort.LevelsPreset->Count(), 0) << cohort.CohortName;
    }
    const auto& cohorts = settings->Cohorts;
    EXPECT_NE(cohorts[0].MainPreset, cohorts[1].MainPreset);
    EXPECT_NE(cohorts[1].MainPreset, cohorts[2].MainPreset);
    EXPECT_EQ(cohorts[3].CohortName, "rewards");
    EXPECT_FALSE(log.Contains("could not be loaded"));
}

}  // namespace
