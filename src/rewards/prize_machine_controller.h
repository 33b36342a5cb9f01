// PrizeMachineController: the scene singleton behind the prize machine opened with keys after a
// level. Each key opens one chest of the player's choice; a chest pays coins drawn from the
// weighted table or, while a locked prize-machine skin is in play, possibly that skin (worn at
// once). When the keys run out the machine offers a video for a fresh set, a limited number of
// times per opening. Every prize and every spent key is stored before the chest shows it. The
// GUI's after-level flow opens it (ShowPrizeMachine); the game manager reports the key video
// (OnRewardedSuccess). Main thread only.
#pragma once

#include <optional>
#include <vector>

#include "core/game_manager_links.h"
#include "core/generic_mb_singletone.h"
#include "gui/gui_links.h"
#include "platform/object/object.h"
#include "rewards/chest_reward.h"

class PrizeComponent;
class PrizeMachineWindowController;

class PrizeMachineController : public GenericMBSingletone<PrizeMachineController>,
                               public PrizeMachineLink,
                               public PrizeMachineScreenLink {
public:
    bool _enabledAds = true;
    // The coin table in draw order (scene setting).
    std::vector<ChestReward> Rewards;

    void ShowPrizeMachine() override;
    void UseKeyForReward(PrizeComponent& activePrizeComponent);
    void InitializeChances();
    void GenerateReward();
    void OnRewardedSuccess() override;
    void OnRewardedFailure();
    bool RewardedAdsIsAvailable() const;

    // The opening's state, for the window and tests.
    std::optional<int> SkinInPlay() const { return _indexSkinForReward; }
    bool SkinWasRewarded() const { return _skinWasRewarded; }
    int OpenedChests() const { return _openedChests; }
    int RewardedAdsShownCount() const { return _rewardedAdsShownCount; }

private:
    PrizeMachineWindowController* Window();
    void DecreaseProgressBar();
    void CheckKeys();
    void SkinRewarding();
    void GoldRewarding(ChestReward& reward);
    bool SkinStillInPlay() const { return _indexSkinForReward && !_skinWasRewarded; }

    int _minimalChanceForSkin = 0;
    int _maximalChanceForSkin = 0;
    std::optional<int> _indexSkinForReward;
    int _openedChests = 0;
    bool _skinWasRewarded = false;
    int _rewardedAdsShownCount = 0;
    platform::Ref<PrizeMachineWindowController> _prizeMachineWindowController;
    platform::Ref<PrizeComponent> _activePrizeComponent;
    // The last integer of the open coin entries' ranges (-1: none open).
    int _lastCoinChance = -1;
};
