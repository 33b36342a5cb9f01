// Playing the shipped levels with the shipped car: the car drives through every coin into the
// finish or the fail volume, and the real triggers end the level as a win or a loss.
#include <tuple>

#include "core/collectible_item_trigger.h"
#include "core/game_end_helper.h"
#include "core/level_controller.h"
#include "core/level_fixture.h"
#include "core/player_controller.h"
#include "platform/physics/collider.h"
#include "platform/store/player_prefs.h"

using platform::GameObject;
using platform::PlayerPrefs;
using platform::Vector3;

class LevelPlayTest : public LevelSceneTest, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(LevelPlayTest, DrivingThroughTheCoinsIntoAVolumeEndsTheLevel) {
    const auto [level, failed] = GetParam();
    // The level has to be stored before StartScene, because the first frame reads it.
    PlayerPrefs::SetInt(GameManager::CURRENT_LEVEL, level);
    StartScene();
    ASSERT_EQ(Level().name, "Level_" + std::to_string(level));
    manager().StartGame();
    // Listening starts after StartGame, so a state raised by the start itself stays out of the
    // list compared below.
    RecordStates();

    std::vector<Vector3> route = CoinPositions();
    ASSERT_FALSE(route.empty());
    // The expected sum is taken before the drive, while the coins can still be found under the
    // level.
    int expectedCoins = 0;
    std::vector<CollectibleItemTrigger*> coins;
    Level().GetComponentsInChildren(coins);
    for (CollectibleItemTrigger* coin : coins)
        expectedCoins += coin->isBigItem ? config().CoinsForBigCoin : config().CoinsForSmallCoin;
    // The volume goes last because a coin touched after the end of the level adds nothing to the
    // count.
    route.push_back(VolumePosition(failed));
    EXPECT_TRUE(Drive(route));

    // Every coin is gone and counted; the level ended exactly once, as the volume says.
    std::vector<CollectibleItemTrigger*> left;
    Level().GetComponentsInChildren(left);
    EXPECT_TRUE(left.empty());
    EXPECT_EQ(manager().CurrentCoinsCollected, expectedCoins);
    EXPECT_TRUE(manager().GameOver);
    EXPECT_EQ(states, std::vector<GameState>{failed ? GameState::Fail : GameState::Done});
    // A loss keeps the level and a win moves on by one, so finishing level 5 gives 6, one past the
    // end of the fixture's list of five.
    EXPECT_EQ(manager().CurrentLevel, failed ? level : level + 1);
    EXPECT_EQ(PlayerPrefs::GetInt(GameManager::CURRENT_LEVEL, 1), failed ? level : level + 1);
}

// Range leaves out its upper end, so levels 1 to 5 each run with false and true: ten cases with
// names such as Level3Fail.
INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelPlayTest,
                         ::testing::Combine(::testing::Range(1, 6), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<int, bool>>& info) {
                             return "Level" + std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "Fail" : "Finish");
                         });

TEST_F(LevelSceneTest, FinishEnteredTwiceEndsTheLevelOnce) {
    StartScene();
    manager().StartGame();
    RecordStates();
    Vector3 finish = VolumePosition(false);
    // The car enters the finish, backs out 8 units along z and enters again. The second entry must
    // neither raise Done again nor advance the level to 3.
    ASSERT_TRUE(Drive({finish, finish - Vector3(0, 0, 8), finish}));
    EXPECT_EQ(states, std::vector<GameState>{GameState::Done});
    EXPECT_EQ(manager().CurrentLevel, 2);
}

TEST_F(LevelSceneTest, CoinTouchedAfterTheLevelEndedDisappearsButGivesNothing) {
    StartScene();
    manager().StartGame();
    std::vector<CollectibleItemTrigger*> coins;
    Level().GetComponentsInChildren(coins);
    ASSERT_FALSE(coins.empty());
    // The pickup shows on the trigger's parent object, so that is the one whose active flag is
    // watched.
    GameObject& coin = coins.front()->transform().parent()->gameObject();
    Vector3 finish = VolumePosition(false);
    // Around the coins into the finish, then back into a coin.
    ASSERT_TRUE(Drive({Vector3(finish.x, 0, 0), finish}));
    ASSERT_TRUE(manager().GameOver);
    // The coin must still be there after the detour, otherwise the second drive would prove
    // nothing.
    ASSERT_TRUE(coin.activeSelf());
    // Going back through the same side point repeats the detour, and a final count of 0 also shows
    // that no coin was collected on the way to the finish.
    ASSERT_TRUE(Drive({Vector3(finish.x, 0, 0), coins.front()->transform().position()}));
    EXPECT_FALSE(coin.activeSelf());
    EXPECT_EQ(manager().CurrentCoinsCollected, 0);
}
