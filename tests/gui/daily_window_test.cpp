// The shipped daily-rewards window: a player opens it, claims plainly and multiplied by a video,
// and sees the countdown; the claims are stored before the window shows them.
#include <cstdint>
#include <string>

#include "core/game_manager.h"
#include "gui/gui_controller.h"
#include "gui/gui_fixture.h"
#include "platform/device/device.h"
#include "platform/store/player_prefs.h"
#include "platform/time/time.h"
#include "platform/ui/graphic.h"
#include "rewards/daily_window_controller.h"
#include "rewards/skins_controller.h"

namespace {

constexpr const char* DAILIES = "Canvas/DailiesWindow/Content";
constexpr std::int64_t kDay = 24 * 3600;
constexpr std::int64_t kMonday = 1'700'000'000;

class DailyWindowTest : public GuiTest {
protected:
    void OpenDailies() {
        gui().InitializeDailies(game().DailyRewards);
        gui().ShowHideDailies(true);
        RunSeconds(1);
    }
};

TEST_F(DailyWindowTest, ClaimingPlainlyThenByVideoTheNextDay) {
    platform::Time::PinWallClock(kMonday);
    UseLevels(1);
    UseReadyVideos();
    LoadScene();
    ASSERT_EQ(game().GetTotalDailyRewards(), 7);
    EXPECT_TRUE(game().DailyRewards[6].isSkin);
    OpenDailies();
    ASSERT_TRUE(Tappable(std::string(DAILIES) + "/ButtonsGroup/ClaimButton"));
    const int dayOneCoins = game().DailyRewards[0].Value;
    Tap(std::string(DAILIES) + "/ButtonsGroup/ClaimButton");
    EXPECT_EQ(platform::PlayerPrefs::GetInt("coins"), dayOneCoins);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("cday"), 2);
    RunSeconds(1.5f);
    EXPECT_EQ(TextOf(std::string(DAILIES) + "/CounterGroup/Counter"), "NEW IN 23:59:58");

    platform::Time::PinWallClock(kMonday + kDay);
    RunSeconds(0.5f);
    // The window's countdown still runs on game time; reopening it reads the clock again.
    gui().ShowHideDailies(false);
    OpenDailies();
    Tap(std::string(DAILIES) + "/ButtonsGroup/ClaimMultipliedButton");
    RunSeconds(2);
    const int dayTwoCoins = game().DailyRewards[1].Value * config().CoinsForAdsMultiplier;
    EXPECT_EQ(platform::PlayerPrefs::GetInt("coins"), dayOneCoins + dayTwoCoins);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("cday"), 3);
}

// The skin day's tile shows a picture of the car it gives, the coin days none.
TEST_F(DailyWindowTest, TheSkinDayShowsItsCarsIcon) {
    UseLevels(1);
    LoadScene();
    OpenDailies();
    for (int day = 1; day <= game().GetTotalDailyRewards(); ++day) {
        SCOPED_TRACE(day);
        const DailyRewardEntity& reward = game().DailyRewards[static_cast<std::size_t>(day - 1)];
        const std::string group = std::string(DAILIES) + "/Days/Day" + std::to_string(day) + "/CarGroup";
        EXPECT_EQ(Ui(group).activeSelf(), reward.isSkin);
        if (!reward.isSkin) continue;
        const platform::Image* icon = Ui(group + "/Icon").GetComponent<platform::Image>();
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->sprite, SkinsController::Instance()->FindSkin(reward.Value)->IconUnlocked);
    }
}

// The countdown reads in the device language, as every other text of the window does.
TEST_F(DailyWindowTest, TheCountdownIsInTheDeviceLanguage) {
    platform::Device::OverrideSystemLanguage(platform::SystemLanguage::German);
    platform::Time::PinWallClock(kMonday);
    UseLevels(1);
    LoadScene();
    OpenDailies();
    Tap(std::string(DAILIES) + "/ButtonsGroup/ClaimButton");
    RunSeconds(1.5f);
    EXPECT_EQ(TextOf(std::string(DAILIES) + "/CounterGroup/Counter"), "NEU IN 23:59:58");
    platform::Device::OverrideSystemLanguage(std::nullopt);
}

}  // namespace
