/*
 * Reads shipped configuration assets and small inline records through the reflection reader, and
 * checks both the values and the errors reported. The asset tests open a log capture before
 * loading, so that read errors are counted along with the fields they would spoil. The inline
 * tests call ReadRecord on a new config with a context of their own, whose error count stands
 * beside the log. Together they fix the reader's rule that an unnamed or unreadable field keeps
 * its default while the rest is still read.
 */
#include <gtest/gtest.h>

#include "core/common_game_config.h"
#include "core/levels_preset.h"
#include "core/specific_configuration_profile.h"
#include "platform/log/debug.h"
#include "platform/reflect/json_codec.h"
#include "support/engine_fixture.h"

namespace {

using platform::LogCapture;
using platform::LogLevel;

using ConfigAssetsTest = EngineTest;

// The shipped control cohort reads without a single error: every field it names exists and
// every enumeration value it names is registered.
TEST_F(ConfigAssetsTest, ControlCohortAssetsReadCleanly) {
    LogCapture capture;
    auto main = platform::LoadAsset<CommonGameConfig>("config/main_control");
    auto specific = platform::LoadAsset<SpecificConfigurationProfile>("config/specific_control");
    auto levels = platform::LoadAsset<LevelsPreset>("config/levels_control");
    ASSERT_TRUE(main);
    ASSERT_TRUE(specific);
    ASSERT_TRUE(levels);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty log.
    EXPECT_EQ(capture.Count(LogLevel::Error, ""), 0u) << capture.Entries().front().message;

    EXPECT_EQ(main->GameCurrency, CurrencyTypeEnum::CoinsAndKeys);
    EXPECT_EQ(main->CurrentAdsProvider, AdsProvider::MoPub);
    EXPECT_EQ(main->LoseAdsMechanic, LoseAdsMechanicType::Skip);
    EXPECT_EQ(main->WinAdsMechanic, WinAdsMechanicType::BothMechanics);
    // What the file does not name keeps a new asset's value.
    EXPECT_EQ(main->CoinsForBigCoin, 20);
    EXPECT_EQ(main->MaxPercentForAccumulation, 17);
    EXPECT_EQ(specific->VibrationConfig.FailureVibration, HapticTypes::HeavyImpact);
    // The two lists are parallel: a type and its clip share a position, so differing lengths would
    // leave one without its partner.
    EXPECT_EQ(specific->AudioConfig.AudioClipsTypes.size(), specific->AudioConfig.AudioClips.size());
    // An assertion, not an expectation, because the next line indexes entry 2 and must not run on
    // a shorter list.
    ASSERT_GT(specific->AudioConfig.AudioClipsTypes.size(), 2u);
    EXPECT_EQ(specific->AudioConfig.AudioClipsTypes[2], AudioClipsEnum::Tap);
    EXPECT_TRUE(levels->UseResourcesLoading);
    EXPECT_EQ(levels->Count(), 5);
}

// The rewards cohort reads cleanly and turns on keys with the prize machine's skin, ads chests and
// the daily rewards.
TEST_F(ConfigAssetsTest, RewardsCohortTurnsOnKeysAdsChestsAndDailies) {
    LogCapture capture;
    auto main = platform::LoadAsset<CommonGameConfig>("config/main_rewards");
    ASSERT_TRUE(main);
    EXPECT_EQ(capture.Count(LogLevel::Error, ""), 0u);
    EXPECT_EQ(main->GameCurrency, CurrencyTypeEnum::CoinsAndKeys);
    EXPECT_TRUE(main->AdsChestsMechanicEnabled);
    EXPECT_EQ(main->ShowAdsChestsEveryLevels, 3);
    EXPECT_GT(main->WeightForSkin, 0);
    EXPECT_TRUE(main->DailyRewardsEnabled);
    // The control cohort is read for contrast: dailies are off there, so the flag really separates
    // the two cohorts.
    EXPECT_FALSE(platform::LoadAsset<CommonGameConfig>("config/main_control")->DailyRewardsEnabled);
}

TEST_F(ConfigAssetsTest, EnumerationsReadByNameOrNumber) {
    struct Case {
        const char* json;
        CurrencyTypeEnum currency;
        ProgressTypeEnum progress;
    };
    // A name and its number must give the same kind of result: 3 reads as CoinsAndKeys and 1 as
    // ProgressBar. The empty record shows the values a new config starts with.
    const Case cases[] = {
        {R"({"GameCurrency": "Keys", "GameProgressIndicator": "Semaphore"})", CurrencyTypeEnum::Keys,
         ProgressTypeEnum::Semaphore},
        {R"({"GameCurrency": 3, "GameProgressIndicator": 1})", CurrencyTypeEnum::CoinsAndKeys,
         ProgressTypeEnum::ProgressBar},
        {R"({})", CurrencyTypeEnum::NoCurrency, ProgressTypeEnum::None},
    };
    for (const Case& c : cases) {
        // New for each case; a reused one would carry the previous currency into the empty record.
        CommonGameConfig config;
        platform::ReadContext context("test");
        platform::ReadRecord(platform::TypeInfoOf<CommonGameConfig>(), &config, nlohmann::json::parse(c.json),
                             context);
        EXPECT_EQ(context.errorCount(), 0) << c.json;
        EXPECT_EQ(config.GameCurrency, c.currency) << c.json;
        EXPECT_EQ(config.GameProgressIndicator, c.progress) << c.json;
    }
}

TEST_F(ConfigAssetsTest, AMisspelledFieldIsAnErrorNamingIt) {
    LogCapture capture;
    CommonGameConfig config;
    platform::ReadContext context("config/test");
    platform::ReadRecord(platform::TypeInfoOf<CommonGameConfig>(), &config,
                         nlohmann::json::parse(R"({"CoinsForBigCoins": 40, "LoseAdsMechanic": "Rewind"})"),
                         context);
    // One error for the unknown field and one for the unknown value, so the first does not end the
    // reading.
    EXPECT_EQ(context.errorCount(), 2);
    EXPECT_TRUE(capture.Contains("CoinsForBigCoins"));
    EXPECT_TRUE(capture.Contains("Rewind"));
    // The 40 given under the misspelled name is dropped and not matched to the similar field,
    // which stays at 20.
    EXPECT_EQ(config.CoinsForBigCoin, 20);
    EXPECT_EQ(config.LoseAdsMechanic, LoseAdsMechanicType::None);
}

}  // namespace
