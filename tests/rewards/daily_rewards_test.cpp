// The daily claim on the profile and the daily window over it, on a pinned wall clock.
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/log/debug.h"
#include "platform/store/player_prefs.h"
#include "platform/time/time.h"
#include "rewards/daily_window_controller.h"
#include "rewards/skins_fixture.h"

using platform::GameObject;
using platform::PlayerPrefs;
using platform::Time;

namespace {

// In seconds, the unit of MoveClock and PinWallClock; 24 * 3600 is 86400.
constexpr std::int64_t kDay = 24 * 3600;
constexpr std::int64_t kMonday = 1'700'000'000;
constexpr int kSkinOfDaySeven = 40;

// The first value marks a skin day. On a coin day the second value is the coins paid. On the skin
// day it is the skin's index, and the third value is the coins paid when the day comes round
// again, so claim 7 unlocks skin 40 and claim 14 pays 500.
std::vector<DailyRewardEntity> Week() {
    return {{false, 50, 0},
            {false, 60, 0},
            {false, 70, 0},
            {false, 80, 0},
            {false, 90, 0},
            {false, 100, 0},
            {true, kSkinOfDaySeven, 500}};
}

class DailyRewardsTest : public SkinsTest {
protected:
    DailyRewardsTest() {
        // The base fixture has built the manager by now but has run no frame, so StartScene starts
        // up with this clock and this list. A test that needs another list must change it before
        // StartScene.
        Time::PinWallClock(kMonday);
        manager().DailyRewards = Week();
    }

    // A window with seven tiles, each with its backgrounds, groups and coin text.
    DailyWindowController& AddWindow() {
        GameObject& root = scene().CreateGameObject("DailiesWindow");
        auto& window = root.AddComponent<DailyWindowController>();
        window.ButtonsGroup = &scene().CreateGameObject("Buttons", &root.transform());
        window.OneButtonGroup = &scene().CreateGameObject("OneButton", &root.transform());
        window.CounterGroup = &scene().CreateGameObject("Counter", &root.transform());
        window.Counter = &window.CounterGroup->AddComponent<platform::Text>();
        // DayNumber counts from 1 while window.Days counts from 0, so Days[6] is the tile of day
        // 7.
        for (int day = 1; day <= 7; ++day) {
            GameObject& tile = scene().CreateGameObject("Day" + std::to_string(day), &root.transform());
            tile.AddComponent<platform::CanvasGroup>();
            auto& controller = tile.AddComponent<DailyDayController>();
            controller.DayNumber = day;
            controller.ActiveDayBG = &scene().CreateGameObject("Active", &tile.transform());
            controller.NotActiveDayBG = &scene().CreateGameObject("NotActive", &tile.transform());
            controller.CoinsGroup = &scene().CreateGameObject("Coins", &tile.transform());
            controller.CarGroup = &scene().CreateGameObject("Car", &tile.transform());
            controller.CoinsReward = &controller.CoinsGroup->AddComponent<platform::Text>();
            window.Days.emplace_back(&controller);
        }
        return window;
    }

    // Steps add up in _now, and a negative step sets the clock back. The clock stands still
    // between calls, which lets the tests check limits to the second.
    void MoveClock(std::int64_t seconds) {
        _now += seconds;
        Time::PinWallClock(_now);
    }

private:
    // Must start at the value the constructor pins, or the first MoveClock would jump.
    std::int64_t _now = kMonday;
};

// The day counter runs on past 7 while the rewards repeat: claim 8 leaves "cday" at 9 and pays day
// one's 50 again.
TEST_F(DailyRewardsTest, FourteenClaimsPayTheWeekTwiceWithTheSkinOnlyInTheFirstPass) {
    StartScene();
    // Coins each claim adds, 0 for the skin.
    const int expected[14] = {50, 60, 70, 80, 90, 100, 0, 50, 60, 70, 80, 90, 100, 500};
    for (int claim = 1; claim <= 14; ++claim) {
        SCOPED_TRACE(claim);
        ASSERT_TRUE(manager().IsDailyRewardAvailable());
        // Only the difference is compared, so each claim is checked apart from the coins gathered
        // before it.
        const int before = manager().CoinsCount;
        manager().GetDailyReward(false);
        EXPECT_EQ(manager().CoinsCount - before, expected[claim - 1]);
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), manager().CoinsCount);
        EXPECT_EQ(PlayerPrefs::GetInt("cday"), claim + 1);
        EXPECT_EQ(manager().IsSkinUnlocked(kSkinOfDaySeven), claim >= 7);
        // A second claim on the same day grants nothing.
        manager().GetDailyReward(false);
        EXPECT_EQ(manager().CurrentDay, claim + 1);
        // Exactly 24 hours, so each pass also relies on a claim being open at the limit itself.
        MoveClock(kDay);
    }
}

TEST_F(DailyRewardsTest, TheNextClaimComesTwentyFourHoursAfterTheLast) {
    StartScene();
    manager().GetDailyReward(false);
    // 86399 seconds after the claim is still too early; the offset of one second below makes it
    // 86400.
    MoveClock(kDay - 1);
    EXPECT_FALSE(manager().IsDailyRewardAvailable());
    // The run's clock offset (--clock-offset) moves the same clock.
    Time::SetWallClockOffset(1);
    EXPECT_TRUE(manager().IsDailyRewardAvailable());
    // Shows that the limit is inclusive: the claim is open when the clock equals the last claim
    // plus one day.
    EXPECT_EQ(LocalNow(), manager().LastDailyReward + std::chrono::days{1});
}

TEST_F(DailyRewardsTest, AClaimStampedInTheFutureCountsAsMadeNow) {
    StartScene();
    manager().GetDailyReward(false);
    MoveClock(-3 * kDay);  // the device clock was set back
    EXPECT_FALSE(manager().IsDailyRewardAvailable());
    // The refused claim leaves the day at 2, where the first claim put it.
    manager().GetDailyReward(false);
    EXPECT_EQ(manager().CurrentDay, 2);
    DailyWindowController& window = AddWindow();
    window.ReinitilizeWindow();
    EXPECT_TRUE(window.TimerStarted);
    // The wait is a full day counted from the clock as set back. Measured from the stored stamp it
    // would be 3 + 1 = 4 days.
    EXPECT_FLOAT_EQ(window.TimeLeft, static_cast<float>(kDay));
}

TEST_F(DailyRewardsTest, AnEmptyListTurnsTheFeatureOffWithAnError) {
    platform::LogCapture log;
    manager().DailyRewards.clear();
    // Switched on by hand before start-up, so the false below can only come from the manager
    // turning it off.
    manager().DailyRewardActive = true;
    StartScene();
    EXPECT_EQ(log.Count(platform::LogLevel::Error, "daily rewards are off"), 1u);
    EXPECT_FALSE(manager().DailyRewardActive);
    manager().GetDailyReward(true);
    EXPECT_EQ(manager().CurrentDay, 1);
    EXPECT_EQ(manager().CoinsCount, 0);
    // Nothing is checked afterwards: the window only has to get through an empty list without
    // failing.
    AddWindow().ReinitilizeWindow();
}

// Fractions are cut off, not rounded: 7 h 5 min 9.6 s gives 7:05:09. A negative time keeps the
// sign in each part and drops the padding, so -3725 s gives -1:-2:-5.
TEST(RemainingTimeFormat, HoursWithoutLeadingZeroAndPlainIntegersWhenNegative) {
    const std::pair<double, const char*> cases[] = {
        {3 * 3600 + 4 * 60 + 5, "3:04:05"},     {7 * 3600 + 5 * 60 + 9.6, "7:05:09"},
        {23 * 3600 + 59 * 60 + 59, "23:59:59"}, {0.0004, "0:00:00"},
        {-(3600 + 2 * 60 + 5), "-1:-2:-5"},
    };
    // One string serves all the cases, so each call has to replace the earlier text instead of
    // adding to it.
    std::string text;
    for (const auto& [seconds, expected] : cases) {
        FormatRemainingTime(seconds, text);
        EXPECT_EQ(text, expected) << seconds;
    }
}

TEST_F(DailyRewardsTest, WindowShowsButtonsTilesAndTheCountdown) {
    StartScene();
    DailyWindowController& window = AddWindow();
    window.InitializeDailies(manager().DailyRewards);
    EXPECT_TRUE(window.ButtonsGroup->activeSelf());
    EXPECT_FALSE(window.OneButtonGroup->activeSelf());
    EXPECT_FALSE(window.CounterGroup->activeSelf());
    // Day seven shows its car in the first pass, while the skin is still to be won.
    EXPECT_TRUE(window.Days[6]->CarGroup->activeSelf());

    // The plain claim pays day one's 50 and switches the window from the buttons to the countdown
    // in the same call.
    window.GetReward(false);
    EXPECT_EQ(manager().CoinsCount, 50);
    EXPECT_FALSE(window.ButtonsGroup->activeSelf());
    EXPECT_TRUE(window.CounterGroup->activeSelf());
    EXPECT_TRUE(window.TimerStarted);
    // The tile of the next claim is lit, the claimed one faded.
    EXPECT_TRUE(window.Days[1]->ActiveDayBG->activeSelf());
    EXPECT_FLOAT_EQ(window.Days[0]->Canvas->alpha, 0.7f);
    EXPECT_FLOAT_EQ(window.Days[2]->Canvas->alpha, 1.0f);

    // 3 h 4 min 5 s before the next claim.
    MoveClock(kDay - (3 * 3600 + 4 * 60 + 5));
    window.ReinitilizeWindow();
    EXPECT_EQ(window.Counter->text, "NEW IN 3:04:05");

    // The frame that runs the countdown out, exactly 24 h after the claim, shows the buttons.
    MoveClock(3 * 3600 + 4 * 60 + 5);
    // Little enough for a single frame to use up. The wall clock has to reach the full 24 hours as
    // well, because the buttons return only when the claim is open.
    window.TimeLeft = 0.01f;
    engine.RunFrames(1);
    EXPECT_FALSE(window.TimerStarted);
    EXPECT_TRUE(window.ButtonsGroup->activeSelf());
    EXPECT_FALSE(window.CounterGroup->activeSelf());
    // The frame that ends the countdown leaves the last text in place; only the group around it is
    // hidden.
    EXPECT_EQ(window.Counter->text, "NEW IN 3:04:05");
}

TEST_F(DailyRewardsTest, TheCohortsPresetTurnsTheDailyRewardsOn) {
    // Set before the first frame, since the manager's flag is checked straight after start-up.
    config().DailyRewardsEnabled = true;
    StartScene();
    EXPECT_TRUE(manager().DailyRewardActive);
}

TEST_F(DailyRewardsTest, SkinDayOffersOneButtonAndShowsCoinsInTheSecondPass) {
    StartScene();
    // The day is set directly, with no claim made, so no waiting time hides the buttons.
    manager().CurrentDay = 7;
    DailyWindowController& window = AddWindow();
    window.InitializeDailies(manager().DailyRewards);
    EXPECT_TRUE(window.OneButtonGroup->activeSelf());
    EXPECT_FALSE(window.ButtonsGroup->activeSelf());

    // Day 14 falls on the seventh tile again (14 - 7 = 7), but now pays coins, so the two-button
    // group returns and the tile shows 500 in place of the car.
    manager().CurrentDay = 14;
    window.ReinitilizeWindow();
    EXPECT_TRUE(window.ButtonsGroup->activeSelf());
    EXPECT_FALSE(window.Days[6]->CarGroup->activeSelf());
    EXPECT_TRUE(window.Days[6]->CoinsGroup->activeSelf());
    EXPECT_EQ(window.Days[6]->CoinsReward->text, "500");
    EXPECT_TRUE(window.Days[6]->ActiveDayBG->activeSelf());
}

TEST_F(DailyRewardsTest, AMultipliedClaimWithoutAVideoGrantsNothing) {
    StartScene();
    DailyWindowController& window = AddWindow();
    window.InitializeDailies(manager().DailyRewards);
    // Asking for the multiplied reward only starts the request; the day stays at 1 until the video
    // is reported as shown.
    window.GetReward(true);
    EXPECT_EQ(manager().CurrentDay, 1);
    // Stands for the video's success callback. It pays 150, three times day one's 50, and stores
    // the sum.
    window.OnAddCoinsShownSuccess();
    EXPECT_EQ(manager().CoinsCount, 150);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 150);
}

}  // namespace
