/*
 * Turns a request to show or hide a window into at most one Play call on its animator. Show and
 * Hide choose from the rule which states count as already settled, the PlayUnlessIn overloads test
 * the current state against them, and Play starts the new one. Nothing is remembered between
 * calls: each decision reads the animator afresh.
 */
#include "gui/window_rules.h"

#include "platform/anim/animator.h"

namespace window_rules {

bool IsInState(const platform::Animator* element, std::string_view state) {
    return element && element->GetCurrentAnimatorStateInfo(0).IsName(state);
}

bool IsInAnyState(const platform::Animator* element, std::initializer_list<std::string_view> states) {
    if (!element) return false;
    const platform::AnimatorStateInfo current = element->GetCurrentAnimatorStateInfo(0);
    for (std::string_view state : states) {
        if (current.IsName(state)) return true;
    }
    return false;
}

void Play(platform::Animator* element, std::string_view state) {
    // Passing a layer and a time selects the Animator overload that jumps even when the state is
    // already playing; the one-argument overload would let it run on.
    if (element) element->Play(state, 0, 0);
}

void PlayUnlessIn(platform::Animator* element, std::string_view state) {
    if (!IsInState(element, state)) Play(element, state);
}

void PlayUnlessIn(platform::Animator* element, std::string_view state,
                  std::initializer_list<std::string_view> resting) {
    if (!IsInAnyState(element, resting)) Play(element, state);
}

void SetSpeed(platform::Animator* element, float speed) {
    if (element) element->speed = speed;
}

void Show(platform::Animator* window, WindowRule rule) {
    if (rule == WindowRule::PopUp) {
        PlayUnlessIn(window, SHOW_WINDOW_STATE);
    } else {
        PlayUnlessIn(window, SHOW_WINDOW_STATE, {SHOW_WINDOW_STATE, IDLE_WINDOW_STATE});
    }
}

void Hide(platform::Animator* window, WindowRule rule) {
    if (rule == WindowRule::PopUp) {
        PlayUnlessIn(window, HIDE_WINDOW_STATE, {HIDE_WINDOW_STATE, IDLE_WINDOW_STATE});
    } else {
        PlayUnlessIn(window, HIDE_WINDOW_STATE);
    }
}

void ShowHide(platform::Animator* window, WindowRule rule, bool show) {
    if (show) {
        Show(window, rule);
    } else {
        Hide(window, rule);
    }
}

}  // namespace window_rules
