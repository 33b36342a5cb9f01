// The window rules of the screens. Every window and panel is an animated element whose visibility
// is driven by named animation states; nothing switches these panels on or off directly. A state
// is played only when the element is not already where it should be, which makes every show and
// hide idempotent, so the many paths that show the main screen or the score panel may overlap.
//
//   rule      show: play ShowWindow unless in ...   hide: play HideWindow unless in ...
//   PopUp     ShowWindow                            HideWindow, IdleWindow (never opened)
//   Resident  ShowWindow, IdleWindow (shown)        HideWindow
//
// Every GUI component reaches its animated elements through these functions, which read the
// current state of layer 0. A missing element (null) is skipped. Main thread only.
#pragma once

#include <initializer_list>
#include <string_view>

namespace platform {
class Animator;
class Button;
class UiEventSystem;
}  // namespace platform

inline constexpr const char* SHOW_WINDOW_STATE = "ShowWindow";
inline constexpr const char* IDLE_WINDOW_STATE = "IdleWindow";
inline constexpr const char* HIDE_WINDOW_STATE = "HideWindow";

enum class WindowRule {
    // Rests in IdleWindow until first opened, so hiding it then plays nothing.
    PopUp,
    // Rests in IdleWindow while shown, so showing it then plays nothing.
    Resident,
};

namespace window_rules {

// Whether the element's current state on layer 0 is `state` (false for a missing element).
bool IsInState(const platform::Animator* element, std::string_view state);
bool IsInAnyState(const platform::Animator* element, std::initializer_list<std::string_view> states);
// Plays `state` from its start, whatever the element is doing.
void Play(platform::Animator* element, std::string_view state);
// Plays `state` unless the element is already in it.
void PlayUnlessIn(platform::Animator* element, std::string_view state);
// Plays `state` unless the element is in one of `resting`.
void PlayUnlessIn(platform::Animator* element, std::string_view state,
                  std::initializer_list<std::string_view> resting);
void SetSpeed(platform::Animator* element, float speed);

void Show(platform::Animator* window, WindowRule rule);
void Hide(platform::Animator* window, WindowRule rule);
void ShowHide(platform::Animator* window, WindowRule rule, bool show);

// Whether a tap at the button's centre would reach it now: it is opaque (its window has faded in)
// and nothing covers it.
bool TapReaches(platform::UiEventSystem& events, const platform::Button& button);

}  // namespace window_rules
