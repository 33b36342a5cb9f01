// OmbrixGDPRCanvas: the consent window. An accept tick box (a button), an OK button usable only
// while the box is ticked, and a link to the privacy policy; no decline. Showing resets the box,
// fills the title and body from the localised formats with the project and company names, and
// plays "ShowWindow" when the window is hidden or idle. OK hides the window, records consent and
// starts the services if they have not started. Where it has a way back (reopened from the game),
// the back key closes it and consent stays as it was. References are set in the window's template.
#pragma once

#include "platform/anim/animator.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "platform/object/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

class OmbrixGDPRCanvas : public platform::Component {
public:
    static constexpr const char* SHOW_WINDOW_STATE = "ShowWindow";
    static constexpr const char* IDLE_WINDOW_STATE = "IdleWindow";
    static constexpr const char* HIDE_WINDOW_STATE = "HideWindow";

    // States "ShowWindow", "IdleWindow" (hidden at rest) and "HideWindow".
    platform::Ref<platform::Animator> _animator;
    platform::Ref<platform::GameObject> _acceptedState;
    platform::Ref<platform::Button> _acceptBtn;
    platform::Ref<platform::GameObject> _acceptInactiveImg;
    platform::Ref<platform::Button> _okBtn;
    platform::Ref<platform::GameObject> _okInactiveImg;
    platform::Ref<platform::Text> _gdprTitleText;
    platform::Ref<platform::Text> _gdprUpperText;

    // Set by whoever shows the window: whether GoBack may close it.
    bool hasWayBack = false;

    void ShowHide(bool show);
    // The back key: closes the shown window where it has a way back; true when it closed.
    bool GoBack();
    void Accept(bool accept);
    void AcceptClick_GUIAction();
    void OKClick_GUIAction();
    void OpenUrl_GUIAction();

    bool IsAccepted() const { return _isAccepted; }
    // The window is showing (or on its way in).
    bool IsShown() const;

private:
    void FillTexts();
    bool InState(const char* state) const;

    bool _isAccepted = false;
};
