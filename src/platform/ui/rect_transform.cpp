/*
 * Turns anchors, pivots and local scales into screen rectangles by walking the object hierarchy.
 * UiSpaceOf climbs from a node to the nearest canvas, or to the whole screen when there is none,
 * and Child then places each rectangle inside its parent's space on the way back down. The
 * RectTransform queries and SetScreenCenter start that walk afresh on each call, so their cost
 * grows with depth.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/ui/canvas.h"

namespace platform {

VANTOR_REGISTER_COMPONENT(platform::RectTransform) {
    type.Field("anchorMin", &RectTransform::anchorMin);
    type.Field("anchorMax", &RectTransform::anchorMax);
    type.Field("pivot", &RectTransform::pivot);
    type.Field("anchoredPosition", &RectTransform::anchoredPosition);
    type.Field("sizeDelta", &RectTransform::sizeDelta);
}

Rect RectTransform::rect() const {
    return UiSpaceOf(transform()).rect;
}

Rect RectTransform::ScreenRect() const {
    return UiSpaceOf(transform()).ScreenRect();
}

void RectTransform::SetScreenCenter(Vector2 screenPoint) {
    // The shift is in pixels while anchoredPosition is in the parent's units, hence the division:
    // under a parent scale of 2, 10 pixels add 5.
    Vector2 shift = screenPoint - ScreenRect().center();
    const Transform* parent = transform().parent();
    Vector2 scale = parent ? UiSpaceOf(*parent).scale : Vector2(1, 1);
    if (scale.x != 0) anchoredPosition.x += shift.x / scale.x;
    if (scale.y != 0) anchoredPosition.y += shift.y / scale.y;
}

Vector2 UiSpace::FromScreen(Vector2 screen) const {
    // Starting from the minimum corner gives an axis with zero scale a value without dividing by
    // it.
    Vector2 local = rect.min();
    if (scale.x != 0) local.x = (screen.x - offset.x) / scale.x;
    if (scale.y != 0) local.y = (screen.y - offset.y) / scale.y;
    return local;
}

Rect UiSpace::ScreenRect() const {
    Vector2 a = ToScreen(rect.min());
    Vector2 b = ToScreen(rect.max());
    // A negative scale swaps the two corners on screen, so they are sorted to keep width and
    // height from going negative.
    Vector2 low = glm::min(a, b);
    Vector2 high = glm::max(a, b);
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

UiSpace UiSpace::Child(const RectTransform& child, Vector2 localScale) const {
    Vector2 anchorLow = rect.min() + rect.size() * child.anchorMin;
    Vector2 anchorHigh = rect.min() + rect.size() * child.anchorMax;
    Vector2 size = (anchorHigh - anchorLow) + child.sizeDelta;
    // Example on one axis: parent 0 to 200, both anchors 0.5, pivot 0, anchoredPosition 10 and
    // sizeDelta 100 give a pivot point of 110 and a rectangle from 110 to 210.
    Vector2 pivotPoint = anchorLow + (anchorHigh - anchorLow) * child.pivot + child.anchoredPosition;
    UiSpace space;
    space.rect = {pivotPoint.x - size.x * child.pivot.x, pivotPoint.y - size.y * child.pivot.y, size.x,
                  size.y};
    // The child's units are the parent's, scaled about the pivot.
    space.offset = offset + scale * pivotPoint * (Vector2(1, 1) - localScale);
    space.scale = scale * localScale;
    return space;
}

UiSpace UiSpace::WholeScreen() {
    UiSpace space;
    space.rect = {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    return space;
}

UiSpace UiSpaceOf(const Transform& node) {
    const GameObject& object = node.gameObject();
    if (const Canvas* canvas = object.GetComponent<Canvas>()) return canvas->RootSpace();
    UiSpace parent = node.parent() ? UiSpaceOf(*node.parent()) : UiSpace::WholeScreen();
    // A node without a RectTransform hands on its parent's space unchanged, so its own local scale
    // has no effect on layout.
    if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
        Vector3 scale = node.localScale();
        return parent.Child(*rect, {scale.x, scale.y});
    }
    return parent;
}

}  // namespace platform
