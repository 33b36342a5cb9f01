/*
 * Runs an opening of the prize machine, from resetting its table of coin rewards to paying out
 * chest by chest. ShowPrizeMachine has to come first, as it picks the skin on offer and clears the
 * counters. UseKeyForReward then locks the window, spends a key and draws a prize from number
 * ranges in which the skin lies above the coins. The window is unlocked again by CheckKeys while a
 * key and a closed chest remain, or by a watched video.
 */
#include "rewards/prize_machine_controller.h"

#include <string>

#include "core/common_game_config.h"
#include "core/game_manager.h"
#include "core/sdk_logger.h"
#include "platform/log/debug.h"
#include "platform/object/scene_manager.h"
#include "platform/random/random.h"
#include "platform/reflect/registry.h"
#include "platform/store/player_prefs.h"
#include "rewards/prize_component.h"
#include "rewards/prize_machine_window_controller.h"
#include "rewards/skins_controller.h"

VANTOR_REGISTER_COMPONENT(PrizeMachineController) {
    type.Field("_enabledAds", &PrizeMachineController::_enabledAds);
    type.Field("Rewards", &PrizeMachineController::Rewards);
}

// The search is repeated whenever the cached reference is empty. The result is null when the scene
// has no such window, so callers test it.
PrizeMachineWindowController* PrizeMachineController::Window() {
    if (!_prizeMachineWindowController)
        _prizeMachineWindowController = platform::FindObjectOfType<PrizeMachineWindowController>();
    return _prizeMachineWindowController.get();
}

void PrizeMachineController::ShowPrizeMachine() {
    // The reset has to precede the marking below, which would otherwise be wiped out.
    for (ChestReward& reward : Rewards) reward.Default();
    SkinsController* skins = SkinsController::Instance();
    // No index means an opening that pays coins only: no entry is given up and the window gets an
    // empty icon name.
    _indexSkinForReward = skins ? skins->RequestRandomSkinIndexForChest() : std::nullopt;
    // The skin takes one chest's place, so an opening offers as many prizes as without it.
    if (_indexSkinForReward && !Rewards.empty())
        Rewards[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(Rewards.size())))]
            .MarkAsUsed();
    PrizeMachineWindowController* window = Window();
    if (window)
        window->SetupSkinRewardIcon(_indexSkinForReward && skins ? skins->GetIconForSkin(*_indexSkinForReward)
                                                                 : "");
    _openedChests = 0;
    _skinWasRewarded = false;
    _rewardedAdsShownCount = 0;
    if (window) window->Show();
}

void PrizeMachineController::UseKeyForReward(PrizeComponent& activePrizeComponent) {
    // The ranges are rebuilt for each chest because the previous one may have used up a coin
    // entry.
    InitializeChances();
    PrizeMachineWindowController* window = Window();
    if (window) window->LockUi(true);
    _activePrizeComponent = &activePrizeComponent;
    // The key spent and the prize it opened are stored in one commit: a crash keeps both or neither.
    platform::PrefsWriteGroup chest;
    // The write group lasts until this function returns, so both calls must stay within it. The
    // key goes first, and the chest is not yet counted in _openedChests at that point.
    DecreaseProgressBar();
    GenerateReward();
}

void PrizeMachineController::InitializeChances() {
    SdkLogger::Debug("InitializeChances");
    _lastCoinChance = AssignDrawRanges(Rewards, -1, [](std::size_t position, const ChestReward& reward) {
        SdkLogger::Debug("Reward " + std::to_string(position) + " " + std::to_string(reward.Value) +
                         " was used");
    });
    const GameManager* manager = GameManager::Instance();
    const int weightForSkin = manager ? manager->ActiveConfig().WeightForSkin : 0;
    // The skin's range starts right after the last coin number. If coins end at 9 and the weight
    // is 5, the skin gets 10 to 14. A weight of 0 puts the maximum below the minimum, so the skin
    // cannot be drawn while a coin entry is open.
    _minimalChanceForSkin = _lastCoinChance + 1;
    _maximalChanceForSkin = _lastCoinChance + weightForSkin;
}

// Besides spending the key, this decides what the window offers after the chest: more chests, a
// video or the way out.
void PrizeMachineController::DecreaseProgressBar() {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    SdkLogger::Debug("Keys count: " + std::to_string(manager->KeysCount));
    // Stored keys are spent before the video's.
    if (manager->KeysCount > 0) {
        manager->DecreaseKeys();
    } else if (manager->AdsKeysCount > 0) {
        manager->DecreaseAdsKeys();
    }
    PrizeMachineWindowController* window = Window();
    if (window) window->ShowSpendableKeys();
    if (!window) return;
    // The last closed chest ends the opening even with keys left, else the window has no way out.
    const bool lastChest = _openedChests + 1 >= window->GetPrizeCount();
    // The current chest is counted only when its prize is paid, hence the added 1: with nine
    // chests and eight counted, this is the ninth.
    if (lastChest) {
        window->ShowTapToContinue();
        return;
    }
    // With a key left the main view stays, and CheckKeys unlocks it once the prize is paid.
    if (manager->KeysCount > 0 || manager->AdsKeysCount > 0) return;
    // Videos are limited per opening: ShowPrizeMachine zeroes the count and OnRewardedSuccess
    // raises it.
    if (_rewardedAdsShownCount < manager->ActiveConfig().RewardedAdsCount && RewardedAdsIsAvailable()) {
        window->SwitchMainToAds();
    } else {
        window->ShowTapToContinue();
    }
}

void PrizeMachineController::GenerateReward() {
    // Without the skin every chest pays coins, so a table with nothing open starts afresh rather
    // than drawing from an empty range.
    if (!SkinStillInPlay() && _lastCoinChance < 0 && !Rewards.empty()) {
        platform::Debug::LogWarning("Prize machine: every coin entry was used; the table starts again");
        for (ChestReward& reward : Rewards) reward.Default();
        InitializeChances();
    }
    const int top = SkinStillInPlay() ? _maximalChanceForSkin : _lastCoinChance;
    // The upper bound of Range is exclusive, so adding 1 keeps the top number in the draw. With
    // coins to 9 and the skin to 14, it draws from 0 to 14.
    const int drawn = top >= 0 ? platform::Random::Range(0, top + 1) : 0;
    SdkLogger::Debug("Random value = " + std::to_string(drawn));
    // A draw of 10 or more in that example wins the skin; 0 to 9 is looked up among the coin
    // entries.
    if (SkinStillInPlay() && drawn >= _minimalChanceForSkin) {
        SkinRewarding();
    } else if (ChestReward* reward = FindDrawnReward(Rewards, drawn)) {
        GoldRewarding(*reward);
    } else {
        platform::Debug::LogWarning("Prize machine: the table has no coins to pay; the chest opens empty");
        ChestReward nothing;
        GoldRewarding(nothing);
    }
    CheckKeys();
}

// Needs a skin index to be present; GenerateReward calls it only while SkinStillInPlay holds.
void PrizeMachineController::SkinRewarding() {
    const int index = *_indexSkinForReward;
    SdkLogger::Info("SkinRewarding " + std::to_string(index));
    // Unlocked, worn and stored before the chest shows it.
    if (GameManager* manager = GameManager::Instance()) manager->UnlockSkin(index, true);
    _skinWasRewarded = true;
    ++_openedChests;
    SkinsController* skins = SkinsController::Instance();
    if (_activePrizeComponent && skins) _activePrizeComponent->SkinRewarding(skins->GetIconForSkin(index));
}

void PrizeMachineController::GoldRewarding(ChestReward& reward) {
    SdkLogger::Info("GoldRewarding " + std::to_string(reward.Value));
    // Marking the entry takes it out of the ranges built for the next chest.
    reward.MarkAsUsed();
    if (GameManager* manager = GameManager::Instance()) {
        platform::Transform* node = _activePrizeComponent ? &_activePrizeComponent->transform() : nullptr;
        manager->IncreaseCoinsAndSaveDelayed(reward.Value, node);
    }
    ++_openedChests;
    if (_activePrizeComponent) _activePrizeComponent->GoldRewarding(reward.Value);
}

void PrizeMachineController::CheckKeys() {
    PrizeMachineWindowController* window = Window();
    const GameManager* manager = GameManager::Instance();
    if (!window || !manager) return;
    const bool keyLeft = manager->KeysCount > 0 || manager->AdsKeysCount > 0;
    // Here the current chest is already counted. Otherwise the lock stays, and the view chosen in
    // DecreaseProgressBar takes over.
    if (_openedChests < window->GetPrizeCount() && keyLeft) window->LockUi(false);
}

// CheckKeys left the window locked when the keys ran out, so the lock is lifted here before the
// chests return.
void PrizeMachineController::OnRewardedSuccess() {
    ++_rewardedAdsShownCount;
    if (PrizeMachineWindowController* window = Window()) {
        window->LockUi(false);
        window->SwitchAdsToMain();
    }
}

void PrizeMachineController::OnRewardedFailure() {
    if (PrizeMachineWindowController* window = Window()) window->Close();
}

// A false result, also given without a GameManager, makes DecreaseProgressBar offer the way out
// instead of a video.
bool PrizeMachineController::RewardedAdsIsAvailable() const {
    const GameManager* manager = GameManager::Instance();
    return _enabledAds && manager && manager->AdsIsAvailable();
}
