// The player's banked rewards as an autoplay level line reports them: coins in the bank (a
// delayed count-up included, as it is already stored), stored keys and owned skins; read from
// the profile, or from the store, so a run can show the two agree.
#pragma once

#include <nlohmann/json_fwd.hpp>

class GameManager;

struct RewardFigures {
    int coinsBanked = 0;
    int keys = 0;
    int skinsOwned = 0;

    bool operator==(const RewardFigures&) const = default;
};

RewardFigures ProfileRewardFigures(const GameManager& gameManager);
RewardFigures StoredRewardFigures();
// Adds the profile's "coinsBanked", "keys", "skinsOwned" and "accumulation" (the skin accumulation's
// progress in percent) to a level line; an error line when the store disagrees.
void AddRewardFigures(nlohmann::ordered_json& line, const GameManager& gameManager);
