// PointerHandler: the base of UI components that react to the primary pointer (buttons, toggles,
// sliders, the joystick, the paged scroll view). The scene's UiEventSystem finds, from the
// topmost raycast target under a press, the nearest handler on that object or its ancestors (the
// press handler, which may receive the click) and the nearest one that takes drags (the drag
// handler, often the same). Calls arrive during EarlyUpdate, only while the handler is active,
// enabled and interactable; OnPointerUp also arrives when it is no longer interactable, so a
// handler can always let go of a press.
#pragma once

#include "platform/object/component.h"
#include "platform/object/math.h"

namespace platform {

struct PointerEventData {
    // Screen pixels, origin at the bottom left.
    Vector2 position{0, 0};
    Vector2 pressPosition{0, 0};
    Vector2 delta{0, 0};
};

class PointerHandler : public Component {
public:
    // Whether this handler takes the drags of presses that start on it or its children.
    virtual bool HandlesDrag() const { return false; }
    // Whether it may act now; by default, whether every CanvasGroup above allows interaction.
    virtual bool IsInteractable() const;

    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    // A press and a release on this same handler, with no drag taken over by another handler.
    virtual void OnPointerClick(const PointerEventData&) {}
};

}  // namespace platform
