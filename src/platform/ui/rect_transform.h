// UI layout: RectTransform, a component beside an object's Transform that places it as a
// rectangle inside its parent's rectangle (anchors, pivot, anchored position, size delta), and
// UiSpace, the rectangle of one node together with the map from its local units to screen pixels.
// A Canvas is the root of a rectangle tree (see canvas.h); objects without a RectTransform take
// their parent's rectangle; the Transform's local scale (x, y) scales a node about its pivot.
// Screen pixels have their origin at the bottom left, as Input reports them. Layout is computed on
// demand from the current fields (nothing is cached), so reading it is always up to date. The
// Transform's position plays no part in UI layout.
#pragma once

#include "platform/object/component.h"
#include "platform/object/math.h"

namespace platform {

class Transform;

// An axis-aligned rectangle; contains its minimum edges, not its maximum ones.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    bool operator==(const Rect&) const = default;
};

class RectTransform final : public Component {
public:
    // Anchors are fractions of the parent rectangle; equal anchors pin a point, different ones stretch.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    // The point of this rectangle (fractions of its size) that anchoredPosition places and scale keeps.
    Vector2 pivot{0.5f, 0.5f};
    // Pivot offset from the anchor reference point, in the parent's local units.
    Vector2 anchoredPosition{0, 0};
    // Size beyond the span between the anchors (the whole size when the anchors meet).
    Vector2 sizeDelta{100, 100};

    // This node's rectangle in its own local units (reference units under a canvas).
    Rect rect() const;
    // Its bounds on screen in pixels, after every scale up to the canvas.
    Rect ScreenRect() const;
    // Shifts anchoredPosition so that the rectangle's centre lands on a screen point, whatever
    // the parents' anchors and scales (a collapsed parent axis is left as it is).
    void SetScreenCenter(Vector2 screenPoint);
};

struct UiSpace {
    // The node's rectangle in its local units.
    Rect rect;
    // screen = offset + scale * local
    Vector2 offset{0, 0};
    Vector2 scale{1, 1};

    Vector2 ToScreen(Vector2 local) const { return offset + scale * local; }
    // Degenerate scales map to the rectangle's own origin.
    Vector2 FromScreen(Vector2 screen) const;
    Rect ScreenRect() const;
    // The space of a child placed by `child` inside this one, scaled about its pivot by `localScale`.
    UiSpace Child(const RectTransform& child, Vector2 localScale) const;

    // The whole screen in pixels.
    static UiSpace WholeScreen();
};

// The space of any node: from its canvas (or the screen when there is none) down to it.
UiSpace UiSpaceOf(const Transform& node);

}  // namespace platform
