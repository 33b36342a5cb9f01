// The end-of-level flows on the shipped scene, driven through the buttons: the plain continue,
// the retry, the coin multiplier, the skip and the revive videos, the countdown, the combined
// layout's accumulation goal and the ads chests.
#include <string>
#include <vector>

#include "ads/ombrix_ads_manager.h"
#include "core/game_manager.h"
#include "gui/gui_controller.h"
#include "gui/gui_fixture.h"
#include "platform/object/game_object.h"
#include "platform/sdk/ad_network.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/selectable.h"
#include "rewards/skins_controller.h"

namespace {

// Plays levels to a win or a loss on the loaded scene, presses the end-of-level buttons and checks
// coins, level number, saved preferences and window states. A test that needs an ads mechanic sets
// it in the config before the scene loads, and one that needs a video waits until it is ready
// before the level starts. Coins gathered in a level are kept apart from the balance until the
// player leaves through a button or a video. Level numbers start at 1 and level objects at Level0,
// so CurrentLevel 2 goes with "Level1".
constexpr const char* WIN_WINDOW = "Canvas/WinWindow";
constexpr const char* LOSE_WINDOW = "Canvas/LoseWindow";
constexpr const char* MULTIPLY = "Canvas/WinWindow/Content/MultiplyCoinsGroup/Content/MultiplyButton";
constexpr const char* NO_THANKS = "Canvas/WinWindow/Content/MultiplyCoinsGroup/Content/ContinueButton";
constexpr const char* SKIP_GROUP = "Canvas/LoseWindow/Content/SkipOrReviveGroup";
constexpr const char* SKIP = "Canvas/LoseWindow/Content/SkipOrReviveGroup/Content/SkipButton";
constexpr const char* COUNTDOWN = "Canvas/LoseWindow/Content/SkipOrReviveGroup/Content/Countdown";
constexpr const char* LOSE_CONTINUE_GROUP = "Canvas/LoseWindow/Content/ContinueGroup";
constexpr const char* BM_GROUP = "Canvas/WinWindow/Content/BothMechanicsGroup";
constexpr const char* BM_CONTINUE =
    "Canvas/WinWindow/Content/BothMechanicsGroup/Content/Offer/ContinueButton";
constexpr const char* BM_DECLINE = "Canvas/WinWindow/Content/BothMechanicsGroup/Content/Prize/ContinueButton";

class ResultsTest : public GuiTest {
protected:
    // Gives an empty name when no level object exists, so a comparison fails instead of
    // dereferencing null.
    std::string LoadedLevel() { return game().CurrentLevelGO ? game().CurrentLevelGO->name : ""; }
    // Picks up coins worth `coins` in the running level (small coins of 2).
    void CollectCoins(int coins) {
        // Integer division drops an odd coin: asking for 7 makes 3 pick-ups, worth 6. Callers pass
        // even amounts.
        for (int i = 0; i < coins / 2; ++i) game().IncreaseCoins(false);
    }
    void WaitForVideo() {
        // A fatal assertion in a helper returns from the helper alone. On a timeout the failure is
        // recorded, but the calling test still runs on.
        ASSERT_TRUE(engine.RunUntil([] { return OmbrixAdsManager::RewardedAdsIsAvailable(); }, 200));
    }
    // The scene once a rewarded video is ready.
    void LoadSceneWithVideos() {
        // The video settings come before the load, so the ads code starts up with them.
        UseReadyVideos();
        LoadScene();
        WaitForVideo();
    }
    // A shown video closes after a second; its reward follows.
    void WatchVideo() { RunSeconds(1.5f); }
    // Counts log lines, so it depends on this exact message text. Earlier loads are included,
    // which is why callers take a count first and compare against it.
    std::size_t LevelLoads() const { return log.Count(platform::LogLevel::Info, "Level index: "); }
    // The combined layout with videos ready: a level with 4 coins won from `progress`, each win
    // adding `points`, until the win window has been up for half a second.
    void WinCombinedLayout(int progress, int points) {
        config().WinAdsMechanic = WinAdsMechanicType::BothMechanics;
        // Equal bounds leave a single possible gain, so the progress after the win can be stated
        // exactly.
        config().MinPercentForAccumulation = points;
        config().MaxPercentForAccumulation = points;
        LoadSceneWithVideos();
        // Written after the load, because game() is the loaded scene's manager, and before the win
        // that adds the points.
        game().CurrentAccumulationProgress = progress;
        StartLevel();
        CollectCoins(4);
        WinLevel();
    }
};

TEST_F(ResultsTest, PlainContinueBanksTheCoinsLoadsTheNextLevelAndReturnsToTheMainScreen) {
    LoadScene();
    StartLevel();
    CollectCoins(12);
    WinLevel();
    EXPECT_EQ(State(WIN_WINDOW), "ShowWindow");
    EXPECT_EQ(TextOf("Canvas/WinWindow/Content/RewardText"), "REWARD: 12");
    EXPECT_FALSE(gui().IsMainScreenShown());
    // PlainContinueButton names the continue that can be used at the moment. It is this button
    // while the window is up and null once the window has been left.
    ASSERT_EQ(gui().PlainContinueButton(), Ui(WIN_CONTINUE).GetComponent<platform::Button>());

    Tap(WIN_CONTINUE);

    EXPECT_EQ(game().CoinsCount, 12);
    EXPECT_EQ(game().CurrentLevel, 2);
    // The new level is saved as well as held in memory, so a restart would resume at level 2.
    EXPECT_EQ(platform::PlayerPrefs::GetInt("clevel"), 2);
    EXPECT_EQ(LoadedLevel(), "Level1");
    EXPECT_EQ(State(WIN_WINDOW), "HideWindow");
    EXPECT_TRUE(gui().IsMainScreenShown());
    EXPECT_EQ(TextOf("Canvas/Currency/Content/Coins/CoinsCount"), "12");
    EXPECT_EQ(gui().PlainContinueButton(), nullptr);
}

TEST_F(ResultsTest, ASecondTapOnContinueWhileTheWindowHidesLoadsNoFurtherLevel) {
    LoadScene();
    StartLevel();
    WinLevel();
    const std::size_t loads = LevelLoads();
    Tap(WIN_CONTINUE);
    Tap(WIN_CONTINUE);
    // The first tap accounts for the single load. The second arrives while the window is hiding
    // and must add neither a load nor a level.
    EXPECT_EQ(LevelLoads(), loads + 1);
    EXPECT_EQ(game().CurrentLevel, 2);
}

TEST_F(ResultsTest, RetryAfterALossReloadsTheSameLevelWithTheScoreCleared) {
    LoadScene();
    StartLevel();
    // A score other than zero is needed here, or the cleared score after the retry would prove
    // nothing.
    game().CurrentScore = 7;
    LoseLevel();
    EXPECT_EQ(State(LOSE_WINDOW), "ShowWindow");
    EXPECT_EQ(State(LOSE_CONTINUE_GROUP), "ShowWindow");
    const std::size_t loads = LevelLoads();

    Tap(LOSE_CONTINUE);

    EXPECT_EQ(LevelLoads(), loads + 1);
    EXPECT_EQ(game().CurrentLevel, 1);
    EXPECT_EQ(LoadedLevel(), "Level0");
    EXPECT_EQ(game().CurrentScore, 0);
    EXPECT_EQ(TextOf("Canvas/ScorePanel/Content/Score"), "0");
    EXPECT_EQ(State(LOSE_WINDOW), "HideWindow");
    EXPECT_TRUE(gui().IsMainScreenShown());
}

// One way out of the multiplier offer: the button to tap and the balance expected after a level
// with 12 coins.
struct MultiplyCase {
    const char* name;
    const char* button;
    int banked;
};

class MultiplyTest : public ResultsTest, public ::testing::WithParamInterface<MultiplyCase> {};

TEST_P(MultiplyTest, TheVideoTriplesTheLevelsCoinsDecliningBanksThemPlain) {
    config().WinAdsMechanic = WinAdsMechanicType::CoinsMultiply;
    LoadSceneWithVideos();
    StartLevel();
    CollectCoins(12);
    WinLevel();
    ASSERT_EQ(State("Canvas/WinWindow/Content/MultiplyCoinsGroup"), "ShowWindow");
    // The offer takes the place of the plain continue group, so the two must not be up together.
    EXPECT_NE(State("Canvas/WinWindow/Content/ContinueGroup"), "ShowWindow");

    Tap(GetParam().button);
    // Runs for both rows. After declining no reward is due, and the same wait shows that none
    // arrives late.
    WatchVideo();

    // Multiplying banks 12 * 3 = 36 and declining banks 12. The level's own count then returns to
    // 0, so the coins cannot be banked twice.
    EXPECT_EQ(game().CoinsCount, GetParam().banked);
    EXPECT_EQ(game().CurrentCoinsCollected, 0);
    EXPECT_EQ(LoadedLevel(), "Level1");
    EXPECT_TRUE(gui().IsMainScreenShown());
    EXPECT_EQ(State("Canvas/WinWindow/Content/MultiplyCoinsGroup"), "HideWindow");
}

INSTANTIATE_TEST_SUITE_P(Choices, MultiplyTest,
                         ::testing::Values(MultiplyCase{"Multiply", MULTIPLY, 36},
                                           MultiplyCase{"Decline", NO_THANKS, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both ads mechanics are configured on purpose: the missing provider has to win over them.
TEST_F(ResultsTest, WithoutAnAdsProviderOnlyThePlainContinuesShow) {
    config().CurrentAdsProvider = AdsProvider::NoAds;
    config().WinAdsMechanic = WinAdsMechanicType::BothMechanics;
    config().LoseAdsMechanic = LoseAdsMechanicType::Skip;
    LoadScene();
    // Checked before any level is played, so the groups are already switched off by the time the
    // scene has loaded.
    EXPECT_FALSE(Ui(BM_GROUP).activeSelf());
    EXPECT_FALSE(Ui(SKIP_GROUP).activeSelf());
    StartLevel();
    WinLevel();
    EXPECT_EQ(gui().PlainContinueButton(), Ui(WIN_CONTINUE).GetComponent<platform::Button>());
    // Moves on to the next level so that the losing side can be checked in the same scene.
    Tap(WIN_CONTINUE);
    StartLevel();
    LoseLevel();
    EXPECT_EQ(State(LOSE_CONTINUE_GROUP), "ShowWindow");
    EXPECT_EQ(State(COUNTDOWN), "IdleReviveCountdown");
    EXPECT_EQ(gui().PlainContinueButton(), Ui(LOSE_CONTINUE).GetComponent<platform::Button>());
}

TEST_F(ResultsTest, SkipVideoAdvancesOneLevelAndReturnsToTheMainScreen) {
    config().LoseAdsMechanic = LoseAdsMechanicType::Skip;
    LoadSceneWithVideos();
    StartLevel();
    CollectCoins(6);
    LoseLevel();
    ASSERT_EQ(State(SKIP_GROUP), "ShowWindow");
    EXPECT_EQ(State(COUNTDOWN), "ReviveCountdown");
    EXPECT_TRUE(Tappable(SKIP));

    Tap(SKIP);
    WatchVideo();

    EXPECT_EQ(game().CurrentLevel, 2);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("clevel"), 2);
    // The skip counts as finishing the level, so the 6 coins collected before the loss are banked.
    EXPECT_EQ(game().CoinsCount, 6);
    EXPECT_EQ(LoadedLevel(), "Level1");
    EXPECT_EQ(State(LOSE_WINDOW), "HideWindow");
    EXPECT_EQ(State(COUNTDOWN), "IdleReviveCountdown");
    EXPECT_TRUE(gui().IsMainScreenShown());
    // The next level is loaded but not started; it waits on the main screen for the player.
    EXPECT_TRUE(game().GameOver);
}

TEST_F(ResultsTest, ReviveVideoPutsThePlayerBackIntoTheLevelWithoutAWin) {
    config().LoseAdsMechanic = LoseAdsMechanicType::Revive;
    LoadSceneWithVideos();
    StartLevel();
    LoseLevel();
    std::vector<GameState> states;
    // Added after the loss, so the state change of the loss itself is not recorded and an empty
    // list means the revive raised none.
    game().OnGameStateChanged.AddListener([&states](GameState state) { states.push_back(state); });
    int revived = 0;
    game().OnPlayerRevived.AddListener([&revived] { ++revived; });
    const std::size_t loads = LevelLoads();

    Tap(SKIP);
    WatchVideo();

    EXPECT_EQ(revived, 1);
    EXPECT_TRUE(states.empty()) << "a revive raised a state change";
    EXPECT_EQ(game().CurrentLevel, 1);
    // The player goes on in the level that is already loaded; a reload would throw away its
    // progress.
    EXPECT_EQ(LevelLoads(), loads);
    EXPECT_EQ(State(LOSE_WINDOW), "HideWindow");
    EXPECT_NE(State("Canvas/ScorePanel"), "HideWindow");
    EXPECT_FALSE(gui().IsMainScreenShown());
    EXPECT_FALSE(game().GameOver) << "the revived level is not being played";

    // The level goes on and may be lost again; the lose window comes back.
    RunSeconds(0.5f);
    LoseLevel();
    EXPECT_EQ(State(LOSE_WINDOW), "ShowWindow");
}

TEST_F(ResultsTest, TheCountdownRunningOutLeavesOnlyThePlainContinue) {
    config().LoseAdsMechanic = LoseAdsMechanicType::Skip;
    LoadSceneWithVideos();
    StartLevel();
    LoseLevel();
    ASSERT_EQ(State(SKIP_GROUP), "ShowWindow");
    // The plain continue stays out of reach while the offer is open and becomes usable once the
    // offer has gone.
    EXPECT_FALSE(Tappable(LOSE_CONTINUE));

    RunSeconds(5.5f);

    EXPECT_EQ(State(SKIP_GROUP), "HideWindow");
    EXPECT_EQ(State(LOSE_CONTINUE_GROUP), "ShowWindow");
    EXPECT_FALSE(Tappable(SKIP));
    EXPECT_EQ(gui().PlainContinueButton(), Ui(LOSE_CONTINUE).GetComponent<platform::Button>());
}

TEST_F(ResultsTest, AVideoClosingAfterItsWindowWasLeftGrantsNothing) {
    config().LoseAdsMechanic = LoseAdsMechanicType::Skip;
    LoadSceneWithVideos();
    StartLevel();
    LoseLevel();
    Tap(SKIP);
    // The countdown ends while the video plays and the player retries meanwhile.
    RunSeconds(0.2f);
    // Called directly, because waiting out the countdown would take longer than the video's one
    // second, and the video has to be still playing here.
    gui().SkipOrReviveCountdownFailed();
    RunSeconds(0.3f);
    Tap(LOSE_CONTINUE);
    // The retry comes about half a second after the skip tap, so the video closes after the window
    // was left. Its late reward must not advance the level.
    WatchVideo();
    EXPECT_EQ(game().CurrentLevel, 1);
    EXPECT_EQ(LoadedLevel(), "Level0");
}

TEST_F(ResultsTest, CombinedLayoutReachingTheGoalOffersTheSkinBeforeTheNextLevel) {
    WinCombinedLayout(95, 10);
    ASSERT_EQ(State(BM_GROUP), "ShowProgress");
    // 95 + 10 would be 105; the progress stops at 100.
    EXPECT_EQ(game().CurrentAccumulationProgress, 100);
    // The bar waits 0.8 s, fills the 5 points left at 9 per second and pauses 0.5 s before the
    // goal. The last term is 0.6 to end just past that pause.
    RunSeconds(0.8f + 5 / 9.f + 0.6f);
    EXPECT_TRUE(gui().AccumulationGoalReady);
    const std::size_t loads = LevelLoads();

    Tap(BM_CONTINUE);

    EXPECT_EQ(State(BM_GROUP), "ShowPrize");
    EXPECT_EQ(LevelLoads(), loads) << "the next level loaded before the prize was decided";
    // The level's 4 coins are banked on the first tap, before the prize is decided.
    EXPECT_EQ(game().CoinsCount, 4);
    RunSeconds(0.4f);

    Tap(BM_DECLINE);

    // A video was available for the skin, so declining gives up the offer and the accumulation
    // starts again from 0, in memory and in the preferences.
    EXPECT_EQ(game().CurrentAccumulationProgress, 0);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("accprogress"), 0);
    EXPECT_FALSE(gui().AccumulationGoalReady);
    EXPECT_EQ(LevelLoads(), loads + 1);
    EXPECT_TRUE(gui().IsMainScreenShown());
    EXPECT_EQ(State(BM_GROUP), "HidePrize");
}

constexpr const char* BM_MULTIPLY =
    "Canvas/WinWindow/Content/BothMechanicsGroup/Content/Offer/MultiplyButton";

// A fill of 5 points from a given start: 50 ends at 55, below the goal, and 95 ends exactly at
// 100.
struct GateCase {
    const char* name;
    int startProgress;
    // Seconds after the window shows until the bar lets the player on: the start of a fill below
    // the goal, the goal itself (0.8 s delay, 5 points at 9 per second, 0.5 s before the goal).
    float opensAfter;
};

class CombinedGateTest : public ResultsTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(CombinedGateTest, TheContinueWaitsForTheBar) {
    WinCombinedLayout(GetParam().startProgress, 5);
    ASSERT_EQ(State(BM_GROUP), "ShowProgress");
    const std::size_t loads = LevelLoads();

    // The window has been up for half a second.
    RunSeconds(GetParam().opensAfter - 0.5f - 0.15f);
    EXPECT_EQ(gui().PlainContinueButton(), nullptr);
    EXPECT_FALSE(Ui(BM_CONTINUE).GetComponent<platform::Button>()->interactable);
    // Taps the locked button as well, since the player can press it whatever its state, and no
    // load may follow.
    Tap(BM_CONTINUE);
    EXPECT_EQ(LevelLoads(), loads) << "left the window while the bar was filling";

    RunSeconds(0.3f);
    EXPECT_EQ(gui().PlainContinueButton(), Ui(BM_CONTINUE).GetComponent<platform::Button>());
}

INSTANTIATE_TEST_SUITE_P(Bars, CombinedGateTest,
                         ::testing::Values(GateCase{"BelowTheGoal", 50, 0.8f},
                                           GateCase{"ReachingTheGoal", 95, 0.8f + 5 / 9.f + 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultsTest, AMultiplyVideoEndingBeforeTheGoalStillOffersTheSkinAndDecliningWithoutAVideoKeepsIt) {
    WinCombinedLayout(95, 10);
    // The video after this one takes far longer than this test runs.
    platform::AdNetworkSettings slow = platform::AdNetwork::Settings();
    slow.latencySeconds = 1000;
    platform::AdNetwork::Configure(slow);
    const std::size_t loads = LevelLoads();

    // The video closes after a second, before the bar's goal 1.86 s after the window showed.
    Tap(BM_MULTIPLY);
    WatchVideo();

    // The video triples the 4 coins to 12, but the skin offer still comes before the next level.
    EXPECT_EQ(game().CoinsCount, 12);
    EXPECT_EQ(State(BM_GROUP), "ShowPrize");
    EXPECT_TRUE(gui().AccumulationGoalReady);
    EXPECT_EQ(TextOf("Canvas/WinWindow/Content/BothMechanicsGroup/Content/PrizeProgress/Progress/Percents"),
              "100%");
    EXPECT_EQ(LevelLoads(), loads);
    // The rest of the test rests on this: without a video the player had no way to take the skin.
    ASSERT_FALSE(OmbrixAdsManager::RewardedAdsIsAvailable());
    RunSeconds(0.4f);

    Tap(BM_DECLINE);

    // The progress stays at 100, in memory and saved, where declining with a video at hand resets
    // it to 0. The skin can then be offered again after a later win.
    EXPECT_EQ(game().CurrentAccumulationProgress, 100);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("accprogress"), 100);
    EXPECT_FALSE(gui().AccumulationGoalReady);
    EXPECT_EQ(LevelLoads(), loads + 1);
    EXPECT_TRUE(gui().IsMainScreenShown());
    // Nothing of that step comes back later.
    RunSeconds(3);
    EXPECT_FALSE(gui().AccumulationGoalReady);
}

constexpr const char* ACC_GROUP = "Canvas/WinWindow/Content/AccumulationGroup";
constexpr const char* ACC_CONTINUE =
    "Canvas/WinWindow/Content/AccumulationGroup/Content/Offer/ContinueButton";

TEST_F(ResultsTest, AccumulationBelowTheGoalUnlocksTheContinueOnceTheBarRuns) {
    config().WinAdsMechanic = WinAdsMechanicType::Accumulation;
    config().MinPercentForAccumulation = 10;
    config().MaxPercentForAccumulation = 10;
    LoadSceneWithVideos();
    game().CurrentAccumulationProgress = 50;
    StartLevel();
    WinLevel();
    ASSERT_EQ(State(ACC_GROUP), "ShowProgress");
    EXPECT_EQ(game().CurrentAccumulationProgress, 60);
    // The gain is saved as soon as the window shows, so leaving before the bar has finished does
    // not lose it.
    EXPECT_EQ(platform::PlayerPrefs::GetInt("accprogress"), 60);
    EXPECT_NE(State("Canvas/WinWindow/Content/ContinueGroup"), "ShowWindow");
    // -1 means that no skin is being worked towards.
    EXPECT_NE(gui().skinForAccumulation, -1);
    // The window has already been up for about half a second, so this passes the bar's 0.8 s
    // delay. Below the goal the continue unlocks when the fill starts, not when it ends.
    RunSeconds(0.5f);
    EXPECT_TRUE(Ui(ACC_CONTINUE).GetComponent<platform::Button>()->interactable);
    EXPECT_EQ(gui().PlainContinueButton(), Ui(ACC_CONTINUE).GetComponent<platform::Button>());

    Tap(ACC_CONTINUE);

    EXPECT_EQ(LoadedLevel(), "Level1");
    EXPECT_EQ(State(ACC_GROUP), "HideProgress");
    // Leaving locks the button again, so the next win has to wait for its own bar.
    EXPECT_FALSE(Ui(ACC_CONTINUE).GetComponent<platform::Button>()->interactable);
    EXPECT_EQ(game().CurrentAccumulationProgress, 60);
}

TEST_F(ResultsTest, AccumulationWithEveryAccumulationSkinOwnedShowsThePlainContinue) {
    config().WinAdsMechanic = WinAdsMechanicType::Accumulation;
    LoadSceneWithVideos();
    // Marks the skins as owned directly in the game manager's list, which leaves the accumulation
    // nothing to offer.
    for (const Skin& skin : SkinsController::Instance()->GetSkins(SkinUniqueness::Accumulation))
        game().UnlockedSkins.push_back(skin.Index);
    game().CurrentAccumulationProgress = 30;
    StartLevel();
    WinLevel();
    EXPECT_EQ(gui().skinForAccumulation, -1);
    EXPECT_EQ(State("Canvas/WinWindow/Content/ContinueGroup"), "ShowWindow");
    EXPECT_EQ(State(ACC_GROUP), "IdleWindow");
    // With no skin to work towards the win adds no points, and the progress stays at 30.
    EXPECT_EQ(game().CurrentAccumulationProgress, 30);
    EXPECT_EQ(gui().PlainContinueButton(), Ui(WIN_CONTINUE).GetComponent<platform::Button>());
}

// Records that the ads chests were opened; closing them is the game manager's AdsChestsWasClosed.
class TestAdsChests : public platform::Component, public AdsChestsScreenLink {
public:
    int shown = 0;
    void ShowWindow() override { ++shown; }
};

TEST_F(ResultsTest, AWinThatOpensTheAdsChestsBanksTheLevelAndLoadsTheNextOne) {
    config().AdsChestsMechanicEnabled = true;
    // An interval of 1 makes the first win open the chests.
    config().ShowAdsChestsEveryLevels = 1;
    UseReadyVideos();
    LoadScene();
    // The recording chest stands in for the scene's own.
    platform::DestroyImmediate(platform::GameObject::Find("AdsChestsController"));
    TestAdsChests& chests = scene().CreateGameObject("AdsChests").AddComponent<TestAdsChests>();
    WaitForVideo();
    StartLevel();
    CollectCoins(8);
    game().LevelCompleted(false, false);
    // Waits past the moment the win window would appear, so that its absence below means
    // something.
    RunSeconds(gui().DelayForWinWindow + 0.5f);
    ASSERT_EQ(chests.shown, 1);
    EXPECT_NE(State(WIN_WINDOW), "ShowWindow");

    // Closing the chests is what finishes the level: it banks the 8 coins, saves them and loads
    // the next level, with no win window in between.
    game().AdsChestsWasClosed();

    EXPECT_EQ(game().CoinsCount, 8);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("coins"), 8);
    EXPECT_EQ(game().CurrentLevel, 2);
    EXPECT_EQ(LoadedLevel(), "Level1");
    EXPECT_TRUE(gui().IsMainScreenShown());
}

}  // namespace
