// The ads chest's table and draw: ranges in table order, owned skins out of the draw and never
// granted, and the prize granted and stored at the draw.
#include <gtest/gtest.h>

#include "platform/store/player_prefs.h"
#include "rewards/ads_chests_controller.h"
#include "rewards/skins_fixture.h"

namespace {

class AdsChestsTest : public SkinsTest {
protected:
    AdsChestsController& AddChests(std::vector<ChestReward> table) {
        auto& chests = scene().CreateGameObject("AdsChests").AddComponent<AdsChestsController>();
        chests.Rewards = std::move(table);
        return chests;
    }
};

TEST_F(AdsChestsTest, AnOwnedSkinMovesTheLaterRangesDownByItsWeight) {
    StartScene();
    AdsChestsController& chests =
        AddChests({{RewardType::Gold, 50, 10}, {RewardType::Skin, 20, 5}, {RewardType::Gold, 100, 3}});
    chests.InitializeChances();
    EXPECT_EQ(chests.Rewards[1].MinimalChance, 10);
    EXPECT_EQ(chests.Rewards[2].MinimalChance, 15);
    EXPECT_EQ(chests.Rewards[2].MaximalChance, 17);
    manager().UnlockSkin(20, false);
    chests.InitializeChances();
    EXPECT_EQ(chests.Rewards[1].MinimalChance, ChestReward::USED_MINIMAL_CHANCE);
    EXPECT_EQ(chests.Rewards[2].MinimalChance, 10);
    EXPECT_EQ(chests.Rewards[2].MaximalChance, 12);
}

TEST_F(AdsChestsTest, DrawsNeverGrantAnOwnedSkinAndStoreWhatTheyGrant) {
    StartScene();
    AdsChestsController& chests = AddChests({{RewardType::Skin, 20, 50}, {RewardType::Gold, 30, 1}});
    manager().UnlockSkin(20, false);
    EXPECT_TRUE(chests.HasRewardLeft());
    for (int draw = 1; draw <= 20; ++draw) {
        chests.GenerateReward();
        EXPECT_EQ(platform::PlayerPrefs::GetInt("coins"), 30 * draw);
    }
    // A skin not yet owned comes out once, then only coins.
    chests.Rewards = {{RewardType::Skin, 21, 1000}, {RewardType::Gold, 1, 1}};
    chests.GenerateReward();
    EXPECT_TRUE(manager().IsSkinUnlocked(21));
    EXPECT_EQ(manager().CurrentSkin, 10) << "an ads chest unlocks the skin without wearing it";
    chests.Rewards = {{RewardType::Skin, 21, 5}};
    EXPECT_FALSE(chests.HasRewardLeft());
    const int coins = manager().CoinsCount;
    chests.GenerateReward();
    EXPECT_EQ(manager().CoinsCount, coins);
}

}  // namespace
