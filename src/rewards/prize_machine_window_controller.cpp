/*
 * Drives the prize machine's window by playing named animator states and switching objects on and
 * off; key counts and the video flow stay with the game manager. Show resets the prompt, key bar,
 * cancel animation and chests before it starts the main view, and the two Switch methods move
 * between the main and ads views. The current view is read back from the animator, not kept in a
 * field, so what a call does depends on the state it finds. Both Skip and TapToContinue end in
 * Close, which also tells the game manager.
 */
#include "rewards/prize_machine_window_controller.h"

#include <algorithm>

#include "core/game_manager.h"
#include "gui/window_rules.h"
#include "platform/reflect/registry.h"

VANTOR_REGISTER_COMPONENT(PrizeMachineWindowController) {
    type.Field("_animator", &PrizeMachineWindowController::_animator);
    type.Field("_cancelAnimation", &PrizeMachineWindowController::_cancelAnimation);
    type.Field("_selectBoxTextAnimator", &PrizeMachineWindowController::_selectBoxTextAnimator);
    type.Field("_skinReward", &PrizeMachineWindowController::_skinReward);
    type.Field("_skinRewardIcon", &PrizeMachineWindowController::_skinRewardIcon);
    type.Field("_progressBarElements", &PrizeMachineWindowController::_progressBarElements);
    type.Field("_lockUiObject", &PrizeMachineWindowController::_lockUiObject);
    type.Field("_prizeComponents", &PrizeMachineWindowController::_prizeComponents);
    type.Field("NoAdsAvailable", &PrizeMachineWindowController::NoAdsAvailable);
    type.Method("ShowSkipButton", &PrizeMachineWindowController::ShowSkipButton);
    type.Method("ShowAds_GUIAction", &PrizeMachineWindowController::ShowAds_GUIAction);
    type.Method("Skip_GUIAction", &PrizeMachineWindowController::Skip_GUIAction);
    type.Method("TapToContinue_GUIAction", &PrizeMachineWindowController::TapToContinue_GUIAction);
}

namespace {
constexpr const char* HIDDEN = "Hidden";
constexpr const char* SHOW_MAIN = "ShowMain";
constexpr const char* MAIN_IDLE = "MainIdle";
constexpr const char* SWITCH_MAIN_TO_ADS = "SwitchMainToAds";
constexpr const char* ADS_IDLE = "AdsIdle";
constexpr const char* SWITCH_ADS_TO_MAIN = "SwitchAdsToMain";
constexpr const char* HIDE_MAIN = "HideMain";
constexpr const char* HIDE_ADS = "HideAds";
constexpr const char* SELECT_ACTIVE = "SelectActive";
constexpr const char* SWITCH_PROMPT = "Switch";
constexpr const char* CANCEL_HIDDEN = "CancelHidden";
constexpr const char* SHOW_CANCEL = "ShowCancel";
constexpr const char* NOT_ENOUGH_SHOW = "NotEnoughShow";
}  // namespace

// The resets run even when the window is already visible; only the opening animation at the end
// depends on the Hidden state. Releasing the lock here clears a blocker left on by the previous
// opening.
void PrizeMachineWindowController::Show() {
    window_rules::Play(_selectBoxTextAnimator.get(), SELECT_ACTIVE);
    ShowSpendableKeys();
    window_rules::Play(_cancelAnimation.get(), CANCEL_HIDDEN);
    for (platform::Ref<PrizeComponent>& prize : _prizeComponents) {
        if (prize) prize->SetupAsDefault();
    }
    LockUi(false);
    ShowHide(true);
}

void PrizeMachineWindowController::ShowHide(bool show) {
    platform::Animator* animator = _animator.get();
    if (show) {
        // Only a hidden window starts the opening animation, so showing it twice does not restart
        // it.
        if (window_rules::IsInState(animator, HIDDEN)) window_rules::Play(animator, SHOW_MAIN);
    } else if (!window_rules::IsInState(animator, HIDDEN)) {
        // An idle ads view has its own way out; every other visible state leaves through HideMain.
        window_rules::Play(animator, window_rules::IsInState(animator, ADS_IDLE) ? HIDE_ADS : HIDE_MAIN);
    }
}

void PrizeMachineWindowController::Close() {
    ShowHide(false);
    // The manager is told right after the hiding animation is requested, without waiting for it to
    // end.
    if (GameManager* manager = GameManager::Instance()) manager->PrizeMachineWasClosed();
    window_rules::Play(_cancelAnimation.get(), CANCEL_HIDDEN);
}

void PrizeMachineWindowController::SwitchMainToAds() {
    window_rules::PlayUnlessIn(_animator.get(), SWITCH_MAIN_TO_ADS, {ADS_IDLE});
}

void PrizeMachineWindowController::SwitchAdsToMain() {
    // The bar is refreshed before the main view returns, so it already shows the keys the video
    // gave.
    ShowSpendableKeys();
    window_rules::PlayUnlessIn(_animator.get(), SWITCH_ADS_TO_MAIN, {MAIN_IDLE});
    window_rules::Play(_cancelAnimation.get(), CANCEL_HIDDEN);
}

void PrizeMachineWindowController::ShowTapToContinue() {
    window_rules::Play(_selectBoxTextAnimator.get(), SWITCH_PROMPT);
}

void PrizeMachineWindowController::ShowSkipButton() {
    window_rules::Play(_cancelAnimation.get(), SHOW_CANCEL);
}

void PrizeMachineWindowController::SetupSkinRewardIcon(const std::string& sprite) {
    // An empty path leaves the old picture in the icon and only hides the object around it.
    if (!sprite.empty() && _skinRewardIcon) _skinRewardIcon->sprite = sprite;
    if (_skinReward) _skinReward->SetActive(!sprite.empty());
}

void PrizeMachineWindowController::ShowSpendableKeys() {
    const GameManager* manager = GameManager::Instance();
    // Widened before the addition, so two large key counts cannot overflow an int. Without a
    // manager the bar is shown empty.
    const long long keys = manager ? static_cast<long long>(manager->KeysCount) + manager->AdsKeysCount : 0;
    // The bar empties from its first element, as keys are spent.
    const long long elements = static_cast<long long>(_progressBarElements.size());
    // With 3 elements and 2 keys, hidden is 1: element 0 goes off, 1 and 2 stay on. With 5 keys
    // the difference is -2 and is clamped to 0, so all three show.
    const long long hidden = std::clamp(elements - keys, 0LL, elements);
    for (std::size_t i = 0; i < _progressBarElements.size(); ++i) {
        if (platform::GameObject* element = _progressBarElements[i])
            element->SetActive(static_cast<long long>(i) >= hidden);
    }
}

void PrizeMachineWindowController::LockUi(bool lockUi) {
    if (_lockUiObject) _lockUiObject->SetActive(lockUi);
}

void PrizeMachineWindowController::ShowAds_GUIAction() {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    if (!manager->AdsIsAvailable()) window_rules::Play(NoAdsAvailable.get(), NOT_ENOUGH_SHOW);
    manager->ShowKeysRewarded();
}

void PrizeMachineWindowController::Skip_GUIAction() {
    Close();
}

void PrizeMachineWindowController::TapToContinue_GUIAction() {
    Close();
}
