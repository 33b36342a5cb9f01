// AdsChestsWindowController: the ads chest's window. It opens with the video button, brings the
// skip button up after a delay, and once the prize is granted shows it (a coin count or a skin's
// icon) with a tap-to-continue button. Closing it hands the after-level flow back to the game
// manager. Main thread only.
#pragma once

#include <string>

#include "platform/anim/animator.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "platform/object/object.h"
#include "platform/routine/routine.h"
#include "platform/ui/graphic.h"

class AdsChestsWindowController : public platform::Component {
public:
    static constexpr float SKIP_BUTTON_DELAY = 2.0f;

    platform::Ref<platform::Animator> _animator;
    platform::Ref<platform::GameObject> _tapToContinueButton;
    platform::Ref<platform::GameObject> _skipButton;
    platform::Ref<platform::GameObject> _adsButton;
    platform::Ref<platform::Image> _skinRewardIcon;
    platform::Ref<platform::Text> _coinsCountText;

    void Show();
    void ShowHide(bool show);
    void Close();
    void ShowAds_GUIAction();
    void Skip_GUIAction();
    void TapToContinue_GUIAction();
    void ShowSkipButton(bool show);
    platform::Routine ShowSkipButtonRoutine(float delay);
    void ShowTapToContinue(bool show);
    void ShowAdsButton(bool show);
    void RewardGold(int currentRewardValue);
    void RewardSkin(const std::string& iconForSkin);
};
