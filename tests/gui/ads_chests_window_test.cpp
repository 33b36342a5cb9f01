// The shipped ads chest: offered after every third won level while a video is ready, opened by
// the video, the prize stored before the window shows it, and closed into the next level.
#include <string>

#include "core/game_manager.h"
#include "gui/gui_controller.h"
#include "gui/gui_fixture.h"
#include "platform/store/player_prefs.h"
#include "rewards/ads_chests_controller.h"

namespace {

constexpr const char* CHESTS = "Canvas/AdsChestsWindow";
// A std::string so that child paths can be appended with +. The window object above it is the one
// carrying the animator whose state the tests read.
const std::string CHEST_CONTENT = std::string(CHESTS) + "/Content";

class AdsChestsWindowTest : public GuiTest {
protected:
    // Everything is in place before the scene loads, so start-up finds the stored level, the
    // switched-on chests and the video provider. Twelve levels cover the highest level used here,
    // 10.
    void SetUpChests(int level) {
        platform::PlayerPrefs::SetInt("clevel", level);
        config().AdsChestsMechanicEnabled = true;
        UseLevels(12);
        UseReadyVideos();
        LoadScene();
    }
    // Wins the running level: the chest replaces the win window at once.
    void WinIntoChest() {
        game().LevelCompleted(false, false);
        RunSeconds(0.5f);
    }
};

TEST_F(AdsChestsWindowTest, OfferedOnEveryThirdLevelOnlyAndNotWhenEveryPrizeIsOwned) {
    SetUpChests(1);
    // Level 0 is a multiple of three as well, yet no chest is expected there.
    for (int level = 0; level <= 10; ++level) {
        game().CurrentLevel = level;
        EXPECT_EQ(game().CanShowAdsChests(), level == 3 || level == 6 || level == 9) << level;
    }
    AdsChestsController& chests = *AdsChestsController::Instance();
    chests.Rewards = {{RewardType::Skin, 10, 5}, {RewardType::Skin, 11, 5}};
    game().UnlockedSkins = {10, 11};
    game().CurrentLevel = 3;
    // Clears earlier messages so that the single call below accounts for the one warning counted.
    log.Clear();
    EXPECT_FALSE(game().CanShowAdsChests());
    EXPECT_EQ(log.Count(platform::LogLevel::Warning, "every prize of the table is an owned skin"), 1u);
}

TEST_F(AdsChestsWindowTest, TheVideoGrantsAStoredPrizeAndContinueGoesOn) {
    SetUpChests(3);
    AdsChestsController& chests = *AdsChestsController::Instance();
    // With one entry in the table the draw has one outcome, so the exact amount can be checked.
    chests.Rewards = {{RewardType::Gold, 250, 1}};
    StartLevel();
    WinIntoChest();
    EXPECT_EQ(State(CHESTS), "ShowWindow");
    ASSERT_TRUE(Tappable(CHEST_CONTENT + "/AdsButton"));
    EXPECT_FALSE(Tappable(CHEST_CONTENT + "/SkipButton"));
    // Read after the win, so coins stored by the win up to here do not count as part of the prize.
    const int coinsBefore = platform::PlayerPrefs::GetInt("coins");
    Tap(CHEST_CONTENT + "/AdsButton");
    // The video closes itself after one second; the rest gives the window time to show the prize.
    RunSeconds(1.5f);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("coins"), coinsBefore + 250);
    EXPECT_EQ(TextOf(CHEST_CONTENT + "/Chest/CoinsCount"), "250");
    ASSERT_TRUE(Tappable(CHEST_CONTENT + "/TapToContinueButton"));
    Tap(CHEST_CONTENT + "/TapToContinueButton");
    RunSeconds(1);
    EXPECT_EQ(State(CHESTS), "IdleWindow");
    EXPECT_EQ(platform::PlayerPrefs::GetInt("clevel"), 4);
    // The next level is waiting for its starting tap, so the game counts as over again.
    EXPECT_TRUE(game().GameOver);
}

TEST_F(AdsChestsWindowTest, SkipComesUpAfterTwoSecondsAndClosesWithoutAPrize) {
    SetUpChests(3);
    StartLevel();
    WinIntoChest();
    const int coinsBefore = platform::PlayerPrefs::GetInt("coins");
    EXPECT_FALSE(Tappable(CHEST_CONTENT + "/SkipButton"));
    // Together with the half second already spent in WinIntoChest this makes the two seconds.
    RunSeconds(1.5f);
    ASSERT_TRUE(Tappable(CHEST_CONTENT + "/SkipButton"));
    Tap(CHEST_CONTENT + "/SkipButton");
    RunSeconds(1);
    EXPECT_EQ(State(CHESTS), "IdleWindow");
    EXPECT_EQ(platform::PlayerPrefs::GetInt("coins"), coinsBefore);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("clevel"), 4);
}

}  // namespace
