/*
 * Fades the screen to black and back and plays a white flash by switching animator states. Show
 * starts the fade, the animation's event calls Shown_AnimAction on the overlay, and that passes
 * control to InvokeOnShown on the controller, where the waiting listeners run. No flag records the
 * progress of a fade: Show and Hide decide by the state the overlay's animator is in.
 */
#include "gui/full_screen_controller.h"

#include "gui/window_rules.h"
#include "platform/anim/animator.h"
#include "platform/reflect/registry.h"

using window_rules::IsInAnyState;
using window_rules::IsInState;
using window_rules::Play;
using window_rules::SetSpeed;

VANTOR_REGISTER_COMPONENT(BlackScreenData) {
    type.Field("Anim", &BlackScreenData::Anim);
    type.Method("Shown_AnimAction", &BlackScreenData::Shown_AnimAction);
}

VANTOR_REGISTER_COMPONENT(FullScreenController) {
    type.Field("FullScreenSpeed", &FullScreenController::FullScreenSpeed);
    type.Field("BlinkSpeed", &FullScreenController::BlinkSpeed);
    type.Field("BlackScreenData", &FullScreenController::BlackScreenData);
    type.Field("FullScreenOnShown", &FullScreenController::FullScreenOnShown);
    type.Field("BlinkAnim", &FullScreenController::BlinkAnim);
    type.Method("Show", &FullScreenController::Show);
    type.Method("Hide", &FullScreenController::Hide);
    type.Method("Blink", &FullScreenController::Blink);
    type.Method("InvokeOnShown", &FullScreenController::InvokeOnShown);
}

void BlackScreenData::Shown_AnimAction() {
    if (FullScreenController* controller = FullScreenController::Instance()) controller->InvokeOnShown();
}

platform::Animator* FullScreenController::Overlay() const {
    return BlackScreenData ? BlackScreenData->Anim.get() : nullptr;
}

void FullScreenController::Show() {
    platform::Animator* overlay = Overlay();
    if (!overlay) return;
    SetSpeed(overlay, FullScreenSpeed);
    // From any state but idle, Show changes only the speed. A listener added at such a moment
    // waits for the next InvokeOnShown.
    if (IsInState(overlay, BLACK_SCREEN_IDLE_STATE)) Play(overlay, BLACK_SCREEN_SHOW_STATE);
}

void FullScreenController::Hide() {
    platform::Animator* overlay = Overlay();
    if (!overlay) return;
    SetSpeed(overlay, FullScreenSpeed);
    // Every state other than idle and hide counts as shown, so Hide can also cut in on a fade to
    // black that has not finished.
    if (!IsInAnyState(overlay, {BLACK_SCREEN_IDLE_STATE, BLACK_SCREEN_HIDE_STATE}))
        Play(overlay, BLACK_SCREEN_HIDE_STATE);
}

void FullScreenController::Blink() {
    if (!BlinkAnim) return;
    SetSpeed(BlinkAnim, BlinkSpeed);
    Play(BlinkAnim, WHITE_BLINK_SHOW_STATE);
}

void FullScreenController::InvokeOnShown() {
    // The removal comes after the whole Invoke, so a run-time listener that subscribes again from
    // inside its own call is removed too.
    FullScreenOnShown.Invoke();
    // Each run-time listener runs at most once per subscription; scene-bound ones stay.
    FullScreenOnShown.RemoveAllListeners();
}
