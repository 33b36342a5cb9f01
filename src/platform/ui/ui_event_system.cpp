/*
 * Turns the primary pointer into handler calls by hit-testing a scene's canvases. EarlyUpdate
 * reads the input and sends a press to Press, while a press in progress goes to Move and Release.
 * Press casts a ray through RaycastAbove, which walks the sorted canvases with Visit, and
 * FindHandler then climbs from the hit object to the handlers. The two handlers found are kept in
 * members until Release, so later events go to them wherever the pointer is. Only the click casts
 * again.
 */
#include "platform/ui/ui_event_system.h"

#include <algorithm>
#include <cstdint>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/input/input.h"
#include "platform/object/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace platform {
namespace {

enum class UiPart : std::uint8_t { None, Rect, Graphic, Group, Handler, Canvas };

// What a component is to the hit test, by its dynamic type. Types are few and fixed, so they are
// classified once (dynamic_cast is what made hit-testing a large canvas slow) and looked up after:
// a process-wide cache of what the types are, the same for every engine.
UiPart PartOf(const Component& component) {
    // Scanned and grown without a lock, so hit tests must stay on one thread.
    static std::vector<std::pair<const std::type_info*, UiPart>> partCache;
    const std::type_info* type = &typeid(component);
    for (const auto& [seen, part] : partCache) {
        if (seen == type) return part;
    }
    UiPart part = UiPart::None;
    // A component gets exactly one part, and the first match wins: a type that is both a Graphic
    // and a PointerHandler counts as a Graphic, and FindHandler then passes over it.
    if (dynamic_cast<const RectTransform*>(&component))
        part = UiPart::Rect;
    else if (dynamic_cast<const Graphic*>(&component))
        part = UiPart::Graphic;
    else if (dynamic_cast<const CanvasGroup*>(&component))
        part = UiPart::Group;
    else if (dynamic_cast<const PointerHandler*>(&component))
        part = UiPart::Handler;
    else if (dynamic_cast<const Canvas*>(&component))
        part = UiPart::Canvas;
    // None is cached too, so a component with no UI part goes through the failing casts only the
    // first time its type is met.
    partCache.emplace_back(type, part);
    return part;
}

// The UI parts of one object, found in a single pass over its components.
struct NodeParts {
    const RectTransform* rect = nullptr;
    const CanvasGroup* group = nullptr;
    bool hasGraphic = false;
    bool graphicIsTarget = false;
    bool hasHandler = false;
    bool isCanvas = false;
};

// With several live rects or groups on one object the last one counts, while the flags add up over
// all of them.
NodeParts ScanNode(const GameObject& object) {
    NodeParts parts;
    for (const auto& component : object.components()) {
        const Component* raw = component.get();
        if (!raw->IsAlive()) continue;
        switch (PartOf(*raw)) {
            case UiPart::Rect:
                parts.rect = static_cast<const RectTransform*>(raw);
                break;
            case UiPart::Graphic:
                // Set even when the graphic is no raycast target, which stops Visit from falling
                // back to a handler on the same object.
                parts.hasGraphic = true;
                parts.graphicIsTarget =
                    parts.graphicIsTarget || static_cast<const Graphic*>(raw)->IsRaycastTarget();
                break;
            case UiPart::Group:
                parts.group = static_cast<const CanvasGroup*>(raw);
                break;
            case UiPart::Handler:
                parts.hasHandler = parts.hasHandler || raw->isActiveAndEnabled();
                break;
            case UiPart::Canvas:
                parts.isCanvas = parts.isCanvas || raw->enabled();
                break;
            case UiPart::None:
                break;
        }
    }
    return parts;
}

// Depth-first in draw order; the last hit is the topmost. Reaching `floor` forgets the hits drawn
// below it.
void Visit(const Transform& node, const UiSpace& parentSpace, Vector2 point, bool isRoot,
           const GameObject* floor, GameObject*& hit) {
    GameObject& object = node.gameObject();
    if (!object.activeInHierarchy()) return;
    // This comes before the canvas and group checks, so a floor that itself blocks no raycasts
    // still clears what was drawn below it.
    if (&object == floor) hit = nullptr;
    NodeParts parts = ScanNode(object);
    if (parts.isCanvas && !isRoot) return;  // a root of its own, visited in its sorting order
    if (parts.group && parts.group->enabled() && !parts.group->blocksRaycasts) return;
    UiSpace space = parentSpace;
    // The root's space is handed in ready made. An object without a rect passes its parent's space
    // on to its children.
    if (!isRoot && parts.rect) {
        Vector3 scale = node.localScale();
        space = parentSpace.Child(*parts.rect, {scale.x, scale.y});
    }
    bool target = parts.graphicIsTarget || (parts.hasHandler && !parts.hasGraphic);
    // A later hit simply overwrites an earlier one. Children are visited even when the point
    // misses their parent, so a child that sticks out of its parent's rectangle can still be hit.
    if (target && space.ScreenRect().Contains(point)) hit = &object;
    for (const Transform* child : node.children()) Visit(*child, space, point, false, floor, hit);
}

// Interactability is not asked here: a handler that is not interactable still takes the press, and
// Usable then withholds the event instead of letting a handler further up receive it.
PointerHandler* FindHandler(GameObject* hit, bool dragOnly) {
    for (Transform* node = hit ? &hit->transform() : nullptr; node; node = node->parent()) {
        for (const auto& component : node->gameObject().components()) {
            if (PartOf(*component) != UiPart::Handler) continue;
            auto* handler = static_cast<PointerHandler*>(component.get());
            if (handler->isActiveAndEnabled() && (!dragOnly || handler->HandlesDrag())) return handler;
        }
    }
    return nullptr;
}

// Asked again at each delivery, because the handler may have gone or been switched off since the
// press.
bool Usable(const Ref<PointerHandler>& handler) {
    return handler && handler->isActiveAndEnabled() && handler->IsInteractable();
}

}  // namespace

bool PointerHandler::IsInteractable() const {
    return CanvasGroup::AllowsInteraction(transform());
}

UiEventSystem::UiEventSystem(Scene& scene) : _scene(scene) {}

void UiEventSystem::Register(Canvas& canvas) {
    auto same = [&](const Ref<Canvas>& entry) { return entry.get() == &canvas; };
    if (std::none_of(_canvases.begin(), _canvases.end(), same)) _canvases.emplace_back(&canvas);
}

void UiEventSystem::Unregister(Canvas& canvas) {
    std::erase_if(_canvases, [&](const Ref<Canvas>& entry) { return entry.get() == &canvas; });
}

void UiEventSystem::TidyCanvases() {
    // Hand canvases moved to another scene (DontDestroyOnLoad) to that scene's system.
    for (const Ref<Canvas>& entry : _canvases) {
        Canvas* canvas = entry.get();
        // A dead entry is given this scene as its owner, so it skips the hand-over and is left for
        // the erase below. Register adds to the other system's list, which keeps this iteration
        // valid.
        Scene& owner = canvas ? canvas->gameObject().scene() : _scene;
        if (&owner != &_scene && canvas->enabled()) owner.System<UiEventSystem>().Register(*canvas);
    }
    std::erase_if(_canvases, [&](const Ref<Canvas>& entry) {
        return !entry || &entry->gameObject().scene() != &_scene;
    });
    // Stable insertion sort by sorting order; no allocation.
    for (std::size_t i = 1; i < _canvases.size(); ++i) {
        // The strict comparison leaves canvases of equal order as they stood in the list, the
        // later one on top. Orders 2, 0, 1 become 0, 2, 1 and then 0, 1, 2.
        for (std::size_t j = i; j > 0 && _canvases[j - 1]->sortingOrder > _canvases[j]->sortingOrder; --j)
            std::swap(_canvases[j - 1], _canvases[j]);
    }
}

GameObject* UiEventSystem::Raycast(Vector2 screenPoint) {
    return RaycastAbove(screenPoint, nullptr);
}

GameObject* UiEventSystem::RaycastAbove(Vector2 screenPoint, const GameObject* floor) {
    TidyCanvases();
    // One hit is carried through all canvases in ascending order, so a hit in a later canvas
    // replaces one from an earlier canvas.
    GameObject* hit = nullptr;
    for (const Ref<Canvas>& canvas : _canvases) {
        if (!canvas->isActiveAndEnabled()) continue;
        Visit(canvas->transform(), canvas->RootSpace(), screenPoint, true, floor, hit);
    }
    return hit;
}

bool UiEventSystem::IsCoveredAt(Vector2 screenPoint, const GameObject& surface) {
    const GameObject* hit = RaycastAbove(screenPoint, &surface);
    for (const Transform* node = hit ? &hit->transform() : nullptr; node; node = node->parent()) {
        if (&node->gameObject() == &surface) return false;
    }
    return hit != nullptr;
}

// The delta is measured from _lastPosition, so this must be called before that member is moved on.
// Press sets it first and gets a zero delta.
PointerEventData UiEventSystem::EventAt(Vector2 position) const {
    return {position, _pressPosition, position - _lastPosition};
}

void UiEventSystem::EarlyUpdate() {
    bool pressed = Input::GetMouseButtonDown(0);
    if (!pressed && !isPointerCaptured()) return;
    Vector2 position = Input::mousePosition();
    if (pressed) {
        Press(position);
        return;
    }
    // The move goes first, so that the drag handler sees the final position and a long last step
    // cancels the click before Release judges it.
    if (position != _lastPosition) Move(position);
    // A press frame returns early, so a release in that same frame is not seen there. The button
    // no longer being held ends the press a frame later.
    if (Input::GetMouseButtonUp(0) || !Input::GetMouseButton(0)) Release(position);
}

void UiEventSystem::Press(Vector2 position) {
    _pressPosition = position;
    _lastPosition = position;
    GameObject* hit = Raycast(position);
    _pressHandler = FindHandler(hit, false);
    _dragHandler = FindHandler(hit, true);
    _clickEligible = static_cast<bool>(_pressHandler);
    PointerEventData data = EventAt(position);
    if (Usable(_pressHandler)) _pressHandler->OnPointerDown(data);
    if (_dragHandler != _pressHandler && Usable(_dragHandler)) _dragHandler->OnPointerDown(data);
}

void UiEventSystem::Move(Vector2 position) {
    PointerEventData data = EventAt(position);
    _lastPosition = position;
    // The distance is taken from the press point, not summed along the way. With a threshold of
    // 10, a pointer 8 pixels off may still click, one 12 pixels off may not, and coming back does
    // not restore the click.
    if (_dragHandler && _dragHandler != _pressHandler &&
        glm::length(position - _pressPosition) > dragThreshold)
        _clickEligible = false;
    if (Usable(_dragHandler)) _dragHandler->OnDrag(data);
}

void UiEventSystem::Release(Vector2 position) {
    PointerEventData data = EventAt(position);
    // The members are emptied before any handler runs, so a callback that asks isPointerCaptured
    // finds the press already over. The local copies carry the rest.
    Ref<PointerHandler> pressHandler = _pressHandler;
    Ref<PointerHandler> dragHandler = _dragHandler;
    bool clickEligible = _clickEligible;
    _pressHandler.reset();
    _dragHandler.reset();
    _clickEligible = false;
    // Interactability is not required here: a handler that lost it during the press still gets the
    // release that matches its press.
    if (pressHandler && pressHandler->isActiveAndEnabled()) pressHandler->OnPointerUp(data);
    if (dragHandler && dragHandler != pressHandler && dragHandler->isActiveAndEnabled())
        dragHandler->OnPointerUp(data);
    if (!clickEligible || !Usable(pressHandler)) return;
    if (FindHandler(Raycast(position), false) == pressHandler.get()) pressHandler->OnPointerClick(data);
}

Vector2 UiEventSystem::ScreenPointOf(const RectTransform& rect) {
    return rect.ScreenRect().center();
}

void UiEventSystem::Tap(const RectTransform& rect) {
    Vector2 point = ScreenPointOf(rect);
    Input::InjectPointerDown(point);
    Input::InjectPointerUp(point);
}

}  // namespace platform
