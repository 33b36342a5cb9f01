/*
 * Draws a prize from a weighted table and grants it. OnRewardedSuccess runs GenerateReward, which
 * reopens every entry, lets InitializeChances close the owned skins and lay out the ranges, then
 * draws a number and looks up the entry that holds it. The window is only told afterwards and may
 * be absent.
 */
#include "rewards/ads_chests_controller.h"

#include <string>

#include "core/game_manager.h"
#include "core/sdk_logger.h"
#include "platform/log/debug.h"
#include "platform/object/scene_manager.h"
#include "platform/random/random.h"
#include "platform/reflect/registry.h"
#include "rewards/ads_chests_window_controller.h"
#include "rewards/skins_controller.h"

VANTOR_REGISTER_COMPONENT(AdsChestsController) {
    type.Field("Rewards", &AdsChestsController::Rewards);
}

namespace {
bool IsOwnedSkin(const GameManager& manager, const ChestReward& reward) {
    return reward.RewardType == RewardType::Skin && manager.IsSkinUnlocked(reward.Value);
}
}  // namespace

AdsChestsWindowController* AdsChestsController::Window() {
    if (!_adsChestsWindowController)
        _adsChestsWindowController = platform::FindObjectOfType<AdsChestsWindowController>();
    return _adsChestsWindowController.get();
}

void AdsChestsController::ShowWindow() {
    if (AdsChestsWindowController* window = Window()) window->Show();
}

bool AdsChestsController::HasRewardLeft() const {
    const GameManager* manager = GameManager::Instance();
    for (const ChestReward& reward : Rewards) {
        // Ownership is asked directly instead of reading AlreadyUsed, so the answer holds before
        // any draw. Without a game manager no skin counts as owned.
        if (reward.Weight > 0 && !(manager && IsOwnedSkin(*manager, reward))) return true;
    }
    return false;
}

void AdsChestsController::InitializeChances() {
    SdkLogger::Debug("InitializeChances");
    if (const GameManager* manager = GameManager::Instance()) {
        for (ChestReward& reward : Rewards) {
            if (IsOwnedSkin(*manager, reward)) reward.MarkAsUsed();
        }
    }
    // Starting from -1 puts the first open entry at 0. Weights 50, 30 and 20 with the second entry
    // used give 0 to 49, the unreachable range and 50 to 69, so _lastChance is 69.
    _lastChance = AssignDrawRanges(Rewards, -1, [](std::size_t position, const ChestReward& reward) {
        SdkLogger::Debug("Reward " + std::to_string(position) + " " + std::to_string(reward.Value) +
                         " was used");
    });
}

void AdsChestsController::GenerateReward() {
    for (ChestReward& reward : Rewards) reward.Default();
    InitializeChances();
    GameManager* manager = GameManager::Instance();
    if (!manager || _lastChance < 0) {
        platform::Debug::LogWarning("Ads chests: the table has no prize to grant");
        return;
    }
    // The upper bound is exclusive, so the 1 added keeps _lastChance itself in the draw.
    const int drawn = platform::Random::Range(0, _lastChance + 1);
    SdkLogger::Debug("Random value = " + std::to_string(drawn));
    const ChestReward* reward = FindDrawnReward(Rewards, drawn);
    if (!reward) return;
    AdsChestsWindowController* window = Window();
    // Granted and stored first, so an app stopped while the window shows it keeps the prize.
    if (reward->RewardType == RewardType::Skin) {
        manager->UnlockSkin(reward->Value, false);
        SkinsController* skins = SkinsController::Instance();
        if (window && skins) window->RewardSkin(skins->GetIconForSkin(reward->Value));
    } else {
        manager->IncreaseCoinsAndSave(reward->Value);
        if (window) window->RewardGold(reward->Value);
    }
}

void AdsChestsController::OnRewardedSuccess() {
    GenerateReward();
    // Runs even when no prize was granted, so the player still gets a way out of the window.
    if (AdsChestsWindowController* window = Window()) window->ShowTapToContinue(true);
}

void AdsChestsController::OnRewardedFailure() {
    if (AdsChestsWindowController* window = Window()) window->Close();
}
