// FullScreenController: the full-screen black fade and the white flash. A part that wants to act
// behind a black screen adds a listener to FullScreenOnShown and calls Show(); the listener runs
// once, when the overlay has become fully black (the overlay's BlackScreenData relays the end of
// its show animation), and is removed afterwards. A fade already under way is not restarted.
// Scene singleton of its own class. Main thread only.
//
// BlackScreenData: on the black overlay; its Shown_AnimAction is the animation event at the end of
// "BlackScreen_Show".
#pragma once

#include "core/generic_mb_singletone.h"
#include "platform/event/event.h"
#include "platform/object/component.h"
#include "platform/object/object.h"

namespace platform {
class Animator;
}

class BlackScreenData : public platform::Component {
public:
    platform::Ref<platform::Animator> Anim;

    void Shown_AnimAction();
};

class FullScreenController : public GenericMBSingletone<FullScreenController> {
public:
    static constexpr const char* BLACK_SCREEN_IDLE_STATE = "BlackScreen_Idle";
    static constexpr const char* BLACK_SCREEN_SHOW_STATE = "BlackScreen_Show";
    static constexpr const char* BLACK_SCREEN_HIDE_STATE = "BlackScreen_Hide";
    static constexpr const char* WHITE_BLINK_SHOW_STATE = "WhiteBlink_Show";

    // Playback speeds of the black-screen animations and of the flash.
    float FullScreenSpeed = 1;
    float BlinkSpeed = 1;
    platform::Ref<::BlackScreenData> BlackScreenData;
    // Raised once each time the overlay has become fully black.
    platform::Event<> FullScreenOnShown;
    platform::Ref<platform::Animator> BlinkAnim;

    // Starts fading to black unless a fade is under way.
    void Show();
    // Starts fading back unless nothing is shown or it is already fading back.
    void Hide();
    // Plays the white flash from its start.
    void Blink();
    // Raises FullScreenOnShown, then removes every listener added at run time.
    void InvokeOnShown();

private:
    platform::Animator* Overlay() const;
};
