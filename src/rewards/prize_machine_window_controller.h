// PrizeMachineWindowController: the prize machine's window: its main view with the chests and the
// key bar, its ads view offering a video for more keys, the prompt (choose a chest, or tap to
// continue), the special-prize picture and the input blocker over the chests. The machine
// (PrizeMachineController) drives it. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "platform/object/object.h"
#include "platform/ui/graphic.h"
#include "rewards/prize_component.h"

class PrizeMachineWindowController : public platform::Component {
public:
    platform::Ref<platform::Animator> _animator;
    platform::Ref<platform::Animator> _cancelAnimation;
    platform::Ref<platform::Animator> _selectBoxTextAnimator;
    platform::Ref<platform::GameObject> _skinReward;
    platform::Ref<platform::Image> _skinRewardIcon;
    std::vector<platform::Ref<platform::GameObject>> _progressBarElements;
    platform::Ref<platform::GameObject> _lockUiObject;
    std::vector<platform::Ref<PrizeComponent>> _prizeComponents;
    platform::Ref<platform::Animator> NoAdsAvailable;

    void Show();
    void ShowHide(bool show);
    void Close();
    void SwitchMainToAds();
    void SwitchAdsToMain();
    void ShowTapToContinue();
    void ShowSkipButton();
    // Empty: no special prize.
    void SetupSkinRewardIcon(const std::string& sprite);
    // The key bar shows one element for each key that can still be spent, stored and video keys
    // alike (all of them when there are more keys than elements).
    void ShowSpendableKeys();
    void LockUi(bool lockUi);
    int GetPrizeCount() const { return static_cast<int>(_prizeComponents.size()); }
    void ShowAds_GUIAction();
    void Skip_GUIAction();
    void TapToContinue_GUIAction();
};
