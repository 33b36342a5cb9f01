/*
 * Turns pointer calls into clicks, flips and slider values. Pointer input and code go through the
 * same setters, which store the value, bring the visuals in line and only then invoke the event,
 * so listeners see a finished state. Awake applies the stored value to the visuals without
 * notifying anyone.
 */
#include "platform/ui/selectable.h"

#include <algorithm>
#include <cmath>

#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/ui/rect_transform.h"

namespace platform {

// Being a member of Toggle lets it name the private _isOn, which stays hidden from code outside
// the class.
struct Toggle::Reflection {
    static void Describe(TypeBuilder<Toggle>& type) {
        type.Base<Selectable>();
        type.Field("isOn", &Toggle::_isOn);
        type.Field("graphic", &Toggle::graphic);
        type.Field("onValueChanged", &Toggle::onValueChanged);
    }
};

struct Slider::Reflection {
    static void Describe(TypeBuilder<Slider>& type) {
        type.Base<Selectable>();
        type.Field("minValue", &Slider::minValue);
        type.Field("maxValue", &Slider::maxValue);
        type.Field("wholeNumbers", &Slider::wholeNumbers);
        type.Field("value", &Slider::_value);
        type.Field("fillRect", &Slider::fillRect);
        type.Field("handleRect", &Slider::handleRect);
        type.Field("onValueChanged", &Slider::onValueChanged);
    }
};

VANTOR_REGISTER_COMPONENT(platform::Selectable) {
    type.Field("interactable", &Selectable::interactable);
}

VANTOR_REGISTER_COMPONENT(platform::Button) {
    type.Base<Selectable>();
    type.Field("onClick", &Button::onClick);
}

VANTOR_REGISTER_COMPONENT(platform::Toggle) {
    Toggle::Reflection::Describe(type);
}

VANTOR_REGISTER_COMPONENT(platform::Slider) {
    Slider::Reflection::Describe(type);
}

bool Selectable::IsInteractable() const {
    return interactable && PointerHandler::IsInteractable();
}

void Button::OnPointerClick(const PointerEventData&) {
    onClick.Invoke();
}

void Toggle::Awake() {
    ShowGraphic();
}

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (graphic) graphic->SetActive(_isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    SetIsOn(!_isOn);
}

float Slider::Constrain(float value) const {
    // The bounds may be given in either order, but std::clamp requires the low one first. Between
    // 0 and 10 with wholeNumbers, 12.3 becomes 10 and 3.5 becomes 4.
    float low = std::min(minValue, maxValue);
    float high = std::max(minValue, maxValue);
    float constrained = std::clamp(value, low, high);
    return wholeNumbers ? std::round(constrained) : constrained;
}

void Slider::Awake() {
    SetValueWithoutNotify(_value);
}

void Slider::SetValue(float value) {
    float previous = _value;
    SetValueWithoutNotify(value);
    // The comparison uses the constrained value, so asking for 12 on a 0 to 10 slider already at
    // 10 notifies nobody.
    if (_value != previous) onValueChanged.Invoke(_value);
}

void Slider::SetValueWithoutNotify(float value) {
    _value = Constrain(value);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // Equal bounds would divide by zero. Reversed bounds work, as both differences change sign:
    // from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    if (maxValue == minValue) return 0;
    return math::Clamp01((_value - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float fraction) {
    // Rounding happens after the fraction is turned into a value, so on a 0 to 10 slider with
    // wholeNumbers 0.34 becomes 3 and the handle snaps to 0.3.
    SetValue(math::LerpUnclamped(minValue, maxValue, math::Clamp01(fraction)));
}

void Slider::UpdateVisuals() {
    float fraction = normalizedValue();
    // Only the horizontal anchors are written; vertical placement and sizeDelta stay as they were
    // set up.
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin.x = 0;
        fill->anchorMax.x = fraction;
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin.x = fraction;
        handle->anchorMax.x = fraction;
    }
}

void Slider::SetFromPointer(Vector2 position) {
    const RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return;
    Rect area = rect->ScreenRect();
    // A collapsed area has no fraction to compute. Otherwise a press at x 150 on an area starting
    // at 100 and 200 wide gives 0.25, and dragging past either end holds the end value.
    if (area.width <= 0) return;
    SetNormalizedValue((position.x - area.x) / area.width);
}

void Slider::OnPointerDown(const PointerEventData& data) {
    SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
    SetFromPointer(data.position);
}

}  // namespace platform
