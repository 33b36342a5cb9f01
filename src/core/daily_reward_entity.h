// DailyRewardEntity: one configured day of the daily rewards: coins, or a skin on a skin day
// (which pays AlternativeValue coins once the list has started again).
#pragma once

struct DailyRewardEntity {
    bool isSkin = false;
    // Coins for a coin day; the skin index for a skin day.
    int Value = 0;
    int AlternativeValue = 0;
};
