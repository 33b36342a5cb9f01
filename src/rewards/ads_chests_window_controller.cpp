/*
 * Runs the chest window as a small sequence of button states around one animator. Show opens it
 * with the video button and starts the delayed skip button; ShowAds_GUIAction hides both and asks
 * the game manager for the video. The reward methods then fill in the prize, and ShowTapToContinue
 * offers the way out. Skip and tap both end in Close, which also reports to the game manager.
 * Scene references may be empty, in which case the step that needs them is passed over.
 */
#include "rewards/ads_chests_window_controller.h"

#include "core/game_manager.h"
#include "gui/window_rules.h"
#include "platform/reflect/registry.h"

VANTOR_REGISTER_COMPONENT(AdsChestsWindowController) {
    type.Field("_animator", &AdsChestsWindowController::_animator);
    type.Field("_tapToContinueButton", &AdsChestsWindowController::_tapToContinueButton);
    type.Field("_skipButton", &AdsChestsWindowController::_skipButton);
    type.Field("_adsButton", &AdsChestsWindowController::_adsButton);
    type.Field("_skinRewardIcon", &AdsChestsWindowController::_skinRewardIcon);
    type.Field("_coinsCountText", &AdsChestsWindowController::_coinsCountText);
    type.Method("ShowAds_GUIAction", &AdsChestsWindowController::ShowAds_GUIAction);
    type.Method("Skip_GUIAction", &AdsChestsWindowController::Skip_GUIAction);
    type.Method("TapToContinue_GUIAction", &AdsChestsWindowController::TapToContinue_GUIAction);
}

namespace {
void SetShown(platform::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void AdsChestsWindowController::Show() {
    ShowHide(true);
    ShowAdsButton(true);
    ShowSkipButton(true);
}

void AdsChestsWindowController::ShowHide(bool show) {
    platform::Animator* animator = _animator.get();
    if (show) {
        // The opening animation starts only from the idle state, so calling this on a window
        // already open does not replay it.
        if (window_rules::IsInState(animator, IDLE_WINDOW_STATE))
            window_rules::Play(animator, SHOW_WINDOW_STATE);
    } else {
        // A window that is idle or already hiding has nothing to close, so the hide animation is
        // not restarted.
        window_rules::PlayUnlessIn(animator, HIDE_WINDOW_STATE, {IDLE_WINDOW_STATE, HIDE_WINDOW_STATE});
    }
}

void AdsChestsWindowController::Close() {
    ShowHide(false);
    SetShown(_skipButton, false);
    SetShown(_tapToContinueButton, false);
    // This report is sent on each Close, whether or not a hide animation was played.
    if (GameManager* manager = GameManager::Instance()) manager->AdsChestsWasClosed();
}

void AdsChestsWindowController::ShowAds_GUIAction() {
    GameManager* manager = GameManager::Instance();
    // Without a video to show the offer stays as it is, skip button included.
    if (!manager || !manager->AdsIsAvailable()) return;
    // Both buttons are hidden before the video is requested, so the offer cannot be pressed a
    // second time meanwhile.
    ShowAdsButton(false);
    SetShown(_skipButton, false);
    manager->ShowAdsChestsRewarded();
    // A video closed before its end grants nothing and reports nothing: the skip comes back.
    ShowSkipButton(true);
}

void AdsChestsWindowController::Skip_GUIAction() {
    // Stops a pending ShowSkipButtonRoutine, which would otherwise bring the skip button back
    // after Close has hidden it.
    StopAllRoutines();
    Close();
}

void AdsChestsWindowController::TapToContinue_GUIAction() {
    StopAllRoutines();
    Close();
}

void AdsChestsWindowController::ShowSkipButton(bool show) {
    if (show) {
        // Showing is not immediate: the button keeps its present state until SKIP_BUTTON_DELAY has
        // passed, while hiding takes effect at once.
        StartRoutine(ShowSkipButtonRoutine(SKIP_BUTTON_DELAY));
    } else {
        SetShown(_skipButton, false);
    }
}

platform::Routine AdsChestsWindowController::ShowSkipButtonRoutine(float delay) {
    co_await platform::WaitForSeconds{delay};
    SetShown(_skipButton, true);
}

void AdsChestsWindowController::ShowTapToContinue(bool show) {
    SetShown(_tapToContinueButton, show);
}

void AdsChestsWindowController::ShowAdsButton(bool show) {
    SetShown(_adsButton, show);
}

// Coins and skin icon exclude each other: each reward method shows its own element and hides the
// one a previous prize may have left visible.
void AdsChestsWindowController::RewardGold(int currentRewardValue) {
    if (_coinsCountText) {
        _coinsCountText->text = std::to_string(currentRewardValue);
        _coinsCountText->gameObject().SetActive(true);
    }
    if (_skinRewardIcon) _skinRewardIcon->gameObject().SetActive(false);
}

void AdsChestsWindowController::RewardSkin(const std::string& iconForSkin) {
    if (_skinRewardIcon) {
        _skinRewardIcon->sprite = iconForSkin;
        _skinRewardIcon->gameObject().SetActive(true);
    }
    if (_coinsCountText) _coinsCountText->gameObject().SetActive(false);
}
