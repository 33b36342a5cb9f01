/*
 * Takes the player's coins, keys and skin count from the live profile and from the saved
 * preferences, and puts the profile's figures on a level line after logging any difference between
 * the two.
 */
#include "app/reward_figures.h"

#include <nlohmann/json.hpp>

#include "core/game_manager.h"
#include "core/profile_codec.h"
#include "platform/log/debug.h"
#include "platform/store/player_prefs.h"

using platform::PlayerPrefs;

RewardFigures ProfileRewardFigures(const GameManager& gameManager) {
    return {gameManager.CoinsCount + gameManager.PendingCoins(), gameManager.KeysCount,
            static_cast<int>(gameManager.UnlockedSkins.size())};
}

// Missing coins or keys read as 0, so a store without saved values gives {0, 0, 1}.
RewardFigures StoredRewardFigures() {
    // Nothing stored yet: the first launch's one skin.
    const int skins =
        PlayerPrefs::HasKey(GameManager::UNLOCKED_SKINS)
            ? static_cast<int>(
                  ParseSkinsList(PlayerPrefs::GetString(GameManager::UNLOCKED_SKINS)).skins.size())
            : 1;
    return {PlayerPrefs::GetInt(GameManager::COINS, 0), PlayerPrefs::GetInt(GameManager::KEYS, 0), skins};
}

void AddRewardFigures(nlohmann::ordered_json& line, const GameManager& gameManager) {
    const RewardFigures figures = ProfileRewardFigures(gameManager);
    // A mismatch only logs an error; the line is still filled, with the profile's side of the
    // comparison.
    if (!(figures == StoredRewardFigures()))
        platform::Debug::LogError("Autoplay: the stored coins, keys or skins differ from the profile's");
    line["coinsBanked"] = figures.coinsBanked;
    line["keys"] = figures.keys;
    line["skinsOwned"] = figures.skinsOwned;
    line["accumulation"] = gameManager.CurrentAccumulationProgress;
}
