// ChestReward: one entry of a weighted prize table (the prize machine's and the ads chests'):
// coins or a skin, its weight, its computed range of the draw and whether it is out of the draw.
// The table's draw covers consecutive integers from 0: each open entry takes Weight of them.
#pragma once

#include <string_view>
#include <vector>

enum class RewardType { Gold = 0, Skin = 1 };

struct ChestReward {
    // A used entry's range, which no draw reaches.
    static constexpr int USED_MINIMAL_CHANCE = -1000000;
    static constexpr int USED_MAXIMAL_CHANCE = -1000;

    ::RewardType RewardType = ::RewardType::Gold;
    // Coins, or the skin index of a Skin entry.
    int Value = 0;
    int Weight = 0;
    int MinimalChance = 0;
    int MaximalChance = 0;
    bool AlreadyUsed = false;

    void MarkAsUsed() { AlreadyUsed = true; }
    void Default() { AlreadyUsed = false; }
    bool Holds(int drawn) const { return !AlreadyUsed && drawn >= MinimalChance && drawn <= MaximalChance; }
};

// Gives each entry its range in table order, the first open one starting at last + 1, a used one
// the unreachable range; returns the last integer covered (last itself when nothing is open).
// `onUsed` hears each used entry's position.
template <class OnUsed>
int AssignDrawRanges(std::vector<ChestReward>& rewards, int last, OnUsed onUsed) {
    for (std::size_t position = 0; position < rewards.size(); ++position) {
        ChestReward& reward = rewards[position];
        if (reward.AlreadyUsed) {
            onUsed(position, reward);
            reward.MinimalChance = ChestReward::USED_MINIMAL_CHANCE;
            reward.MaximalChance = ChestReward::USED_MAXIMAL_CHANCE;
            continue;
        }
        reward.MinimalChance = last + 1;
        reward.MaximalChance = reward.MinimalChance + reward.Weight - 1;
        if (reward.MaximalChance > last) last = reward.MaximalChance;
    }
    return last;
}

// The first entry whose range holds `drawn`, or null.
ChestReward* FindDrawnReward(std::vector<ChestReward>& rewards, int drawn);
