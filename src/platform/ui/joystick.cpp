/*
 * Turns a press and its drag into a two-axis input. The press fixes the centre and radius in
 * screen pixels, and later drags are measured against those stored values. Steer sets both the
 * axes and the handle position; Release zeroes them, for lifting and disabling alike.
 */
#include "platform/ui/joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/ui/rect_transform.h"

namespace platform {

VANTOR_REGISTER_ENUM(JoystickAxes, {"Both", 0}, {"HorizontalOnly", 1}, {"VerticalOnly", 2});

VANTOR_REGISTER_COMPONENT(platform::Joystick) {
    type.Field("axes", &Joystick::axes);
    type.Field("deadZone", &Joystick::deadZone);
    type.Field("handleRange", &Joystick::handleRange);
    type.Field("responseExponent", &Joystick::responseExponent);
    type.Field("floating", &Joystick::floating);
    type.Field("hideWhenReleased", &Joystick::hideWhenReleased);
    type.Field("background", &Joystick::background);
    type.Field("handle", &Joystick::handle);
}

namespace {
// A screen-pixel distance in the local units of the node's parent (0 along a collapsed axis).
Vector2 ScreenToParentUnits(const Transform& node, Vector2 screenDelta) {
    // At a parent scale of 2, 30 pixels become 15 units; the zero check avoids a division by zero.
    Vector2 scale = node.parent() ? UiSpaceOf(*node.parent()).scale : Vector2(1, 1);
    return {scale.x != 0 ? screenDelta.x / scale.x : 0, scale.y != 0 ? screenDelta.y / scale.y : 0};
}
}  // namespace

const RectTransform* Joystick::Area() const {
    if (const RectTransform* ring = background.get()) return ring;
    return GetComponent<RectTransform>();
}

void Joystick::OnDisable() {
    Release();
}

void Joystick::OnPointerDown(const PointerEventData& data) {
    const RectTransform* area = Area();
    if (!area) return;
    ShowBackground(true);
    Rect bounds = area->ScreenRect();
    _radius = std::min(bounds.width, bounds.height) * 0.5f;
    if (floating) {
        _centre = data.position;
        if (RectTransform* ring = background.get()) ring->SetScreenCenter(data.position);
    } else {
        _centre = bounds.center();
    }
    Steer(data.position);
}

void Joystick::OnDrag(const PointerEventData& data) {
    Steer(data.position);
}

void Joystick::OnPointerUp(const PointerEventData&) {
    Release();
}

void Joystick::Steer(Vector2 position) {
    Vector2 offset{0, 0};
    if (_radius > 0) offset = (position - _centre) / _radius;
    if (axes == JoystickAxes::HorizontalOnly) offset.y = 0;
    if (axes == JoystickAxes::VerticalOnly) offset.x = 0;
    float length = glm::length(offset);
    if (length > 1) offset /= length;
    // Tests the length as measured; it is capped at 1 only afterwards, for the curve.
    if (length < deadZone) offset = {0, 0};
    length = std::min(length, 1.0f);
    const float exponent = responseExponent > 0 ? responseExponent : 1;
    // Sets the length to its power while keeping the direction: (0.3, 0.4) has length 0.5, so
    // exponent 2 gives (0.15, 0.2).
    _input = length > 0 && offset != Vector2(0, 0) ? offset * (std::pow(length, exponent) / length) : offset;
    // Uses the offset from before the curve, so the handle tracks the drag linearly whatever the
    // exponent.
    if (RectTransform* knob = handle.get())
        knob->anchoredPosition = ScreenToParentUnits(knob->transform(), offset * _radius * handleRange);
}

// Inverts the curve in Steer: with exponent 2, an axis of -0.25 needs a drag of -0.5. The dead
// zone plays no part.
float Joystick::DeflectionFor(float axis) const {
    const float exponent = responseExponent > 0 ? responseExponent : 1;
    return std::copysign(std::pow(std::min(std::abs(axis), 1.0f), 1 / exponent), axis);
}

void Joystick::Release() {
    _input = {0, 0};
    if (RectTransform* knob = handle.get()) knob->anchoredPosition = {0, 0};
    ShowBackground(false);
}

void Joystick::ShowBackground(bool show) {
    RectTransform* ring = background.get();
    // A background on the stick's own object stays active, since deactivating it would also
    // disable this component and stop further presses.
    if (hideWhenReleased && ring && &ring->gameObject() != &gameObject()) ring->gameObject().SetActive(show);
}

}  // namespace platform
