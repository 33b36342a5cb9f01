/*
 * Turns show and hide requests into animation plays that depend on where the element's layer 0
 * stands now. Show and Hide choose the resting states for the window's rule, PlayUnlessIn tests
 * them, and Play does the work. TapReaches stands apart and answers whether a button can be
 * pressed.
 */
#include "gui/window_rules.h"

#include "platform/anim/animator.h"
#include "platform/object/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event_system.h"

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
    // Layer 0 at normalised time 0, so a state that is already running starts over; callers that
    // must not restart it go through PlayUnlessIn.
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
    // IdleWindow is the difference: a pop-up in it is still closed and must play, while a resident
    // window in it is already visible.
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

bool TapReaches(platform::UiEventSystem& events, const platform::Button& button) {
    constexpr float kOpaque = 0.999f;
    // Group alphas combine down the hierarchy, so a window still fading in makes its button fail
    // here.
    if (platform::CanvasGroup::CombinedAlpha(button.transform()) < kOpaque) return false;
    const auto* rect = button.GetComponent<platform::RectTransform>();
    if (!rect) return false;
    const platform::GameObject* hit = events.Raycast(platform::UiEventSystem::ScreenPointOf(*rect));
    // The topmost hit may be a child of the button, such as its label, so the search climbs the
    // parents. With no hit the loop does not run and the answer is false.
    for (const platform::Transform* node = hit ? &hit->transform() : nullptr; node; node = node->parent()) {
        if (node == &button.transform()) return true;
    }
    return false;
}

}  // namespace window_rules
