// Joystick: an on-screen stick. A press inside its rectangle and the drag that follows give two
// axes in [-1, 1]: the pointer's offset from the stick's centre divided by its radius, kept inside
// the unit circle, with a dead zone. A fixed stick is centred on `background` (or on its own
// rectangle); a floating one centres where the press landed and moves `background` there, so one
// finger anywhere in a large area steers. The radius is half the background's (else its own
// rectangle's) smaller side. Release, deactivation or disabling returns both axes to 0. `handle`,
// when set, is moved to show the deflection. With `hideWhenReleased` the background is shown only
// while the stick is held, so the stick appears under the finger and is gone once it lifts (and
// while the stick is disabled). The axes follow the drag through responseExponent. Read
// Horizontal()/Vertical() any time in the frame.
#pragma once

#include "platform/object/math.h"
#include "platform/object/object.h"
#include "platform/ui/pointer_handler.h"

namespace platform {

class RectTransform;

enum class JoystickAxes { Both = 0, HorizontalOnly = 1, VerticalOnly = 2 };

class Joystick final : public PointerHandler {
public:
    JoystickAxes axes = JoystickAxes::Both;
    // Deflections shorter than this fraction of the radius read as 0.
    float deadZone = 0;
    // How far the handle travels, as a fraction of the radius.
    float handleRange = 1;
    // The deflection's length is raised to this power: above 1 short drags steer gently while a
    // full drag still gives a full axis.
    float responseExponent = 1;
    bool floating = false;
    bool hideWhenReleased = false;
    Ref<RectTransform> background;
    Ref<RectTransform> handle;

    float Horizontal() const { return _input.x; }
    float Vertical() const { return _input.y; }
    Vector2 Direction() const { return _input; }
    // The drag, as a signed fraction of the radius, that reads as `axis` on one axis.
    float DeflectionFor(float axis) const;

    void OnDisable() override;
    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

private:
    const RectTransform* Area() const;
    void Steer(Vector2 position);
    void Release();
    void ShowBackground(bool show);

    Vector2 _input{0, 0};
    Vector2 _centre{0, 0};
    float _radius = 0;
};

}  // namespace platform
