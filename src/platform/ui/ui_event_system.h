// UiEventSystem: the scene system that turns the primary pointer into UI events, in window and
// headless runs alike. Every EarlyUpdate (after input, before Start) it reads Input's press,
// held position and release of pointer 0:
//   - a press hit-tests the scene's canvases: the topmost raycast target under the pointer (draw
//     order: canvases by sortingOrder, then depth-first, later siblings on top) among active
//     objects, outside subtrees whose CanvasGroup does not block raycasts. Raycast targets are
//     enabled Graphics with raycastTarget set, and pointer handlers on objects without a Graphic.
//     The press and drag handlers above that target (see pointer_handler.h) get OnPointerDown;
//   - a move while held goes to the drag handler; once it passes dragThreshold pixels from the
//     press point and the drag handler is not the press handler, the press can no longer click;
//   - a release goes to both as OnPointerUp, and the press handler gets OnPointerClick when the
//     release hits the same handler and it is still active, enabled and interactable.
// Frames without a press in progress cost nothing and allocate nothing. Canvases register
// themselves (canvas.h); a canvas moved to another scene is handed to that scene's system. Each
// loaded scene's system hit-tests its own canvases, so a press reaches one handler per scene.
#pragma once

#include <vector>

#include "platform/object/object.h"
#include "platform/object/scene.h"
#include "platform/ui/pointer_handler.h"

namespace platform {

class Canvas;
class RectTransform;

class UiEventSystem final : public SceneSystem {
public:
    explicit UiEventSystem(Scene& scene);

    // Pixels the pointer may travel before a press on a handler inside a scroll view stops counting as a
    // click.
    float dragThreshold = 10;

    void EarlyUpdate() override;

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

    // The topmost raycast target under a screen point in this scene's canvases, or null.
    GameObject* Raycast(Vector2 screenPoint);
    // Whether a press is in progress on a UI handler.
    bool isPointerCaptured() const {
        return static_cast<bool>(_pressHandler) || static_cast<bool>(_dragHandler);
    }
    // Whether a raycast target drawn above `surface` (outside its subtree) lies under the point: a
    // window shown over a surface that reads the pointer itself (the main screen's tap area) takes
    // the press; drivers wait for it to go before they tap what lies under it. A surface outside
    // this scene's canvases is covered by any target at the point.
    bool IsCoveredAt(Vector2 screenPoint, const GameObject& surface);

    // The centre of a rectangle in screen pixels: where a driver presses to hit it.
    static Vector2 ScreenPointOf(const RectTransform& rect);
    // Injects a press and a release at that point; they take effect in the next two frames.
    static void Tap(const RectTransform& rect);

private:
    GameObject* RaycastAbove(Vector2 screenPoint, const GameObject* floor);
    void Press(Vector2 position);
    void Move(Vector2 position);
    void Release(Vector2 position);
    void TidyCanvases();
    PointerEventData EventAt(Vector2 position) const;

    Scene& _scene;
    std::vector<Ref<Canvas>> _canvases;
    Ref<PointerHandler> _pressHandler;
    Ref<PointerHandler> _dragHandler;
    Vector2 _pressPosition{0, 0};
    Vector2 _lastPosition{0, 0};
    bool _clickEligible = false;
};

}  // namespace platform
