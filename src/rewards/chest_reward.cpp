/*
 * Registers the prize entry for scene data and finds the entry a drawn integer falls in.
 */
#include "rewards/chest_reward.h"

#include "platform/reflect/registry.h"

VANTOR_REGISTER_ENUM(RewardType, {"Gold", 0}, {"Skin", 1});

VANTOR_REGISTER_RECORD(ChestReward) {
    type.Field("RewardType", &ChestReward::RewardType);
    type.Field("Value", &ChestReward::Value);
    type.Field("Weight", &ChestReward::Weight);
    type.Field("MinimalChance", &ChestReward::MinimalChance);
    type.Field("MaximalChance", &ChestReward::MaximalChance);
    type.Field("AlreadyUsed", &ChestReward::AlreadyUsed);
}

// An entry of weight 0 is never found: starting at 5 its range is 5 to 4. The pointer refers into
// the vector, so resizing the table invalidates it.
ChestReward* FindDrawnReward(std::vector<ChestReward>& rewards, int drawn) {
    for (ChestReward& reward : rewards) {
        if (reward.Holds(drawn)) return &reward;
    }
    return nullptr;
}
