// Controls the player presses: Button (a click event), Toggle (an on/off value that a click
// flips) and Slider (a value between two bounds, set by code or by pressing and dragging across
// it). All are Selectables: `interactable` false, or a CanvasGroup above with interactable false,
// makes them ignore the pointer (they still catch it, so nothing beneath them is clicked).
// Value setters notify listeners only when the value changes; the WithoutNotify forms never do.
// Events are called on the main thread during EarlyUpdate when they come from the pointer.
#pragma once

#include "platform/event/event.h"
#include "platform/object/object.h"
#include "platform/ui/pointer_handler.h"

namespace platform {

class GameObject;
class RectTransform;

class Selectable : public PointerHandler {
public:
    bool interactable = true;

    bool IsInteractable() const override;
};

class Button final : public Selectable {
public:
    Event<> onClick;

    void OnPointerClick(const PointerEventData& data) override;
};

class Toggle final : public Selectable {
public:
    Event<bool> onValueChanged;
    // Shown exactly while the toggle is on (a check mark), when set.
    Ref<GameObject> graphic;

    bool isOn() const { return _isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void Awake() override;
    void OnPointerClick(const PointerEventData& data) override;

    struct Reflection;

private:
    void ShowGraphic();
    bool _isOn = true;
};

class Slider final : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Event<float> onValueChanged;
    // Stretched from the left edge to the value (a bar), and moved to the value (a knob), when set.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    float value() const { return _value; }
    // Clamped to [minValue, maxValue] and rounded when wholeNumbers.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as a fraction of the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float fraction);

    void Awake() override;
    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

    struct Reflection;

private:
    float Constrain(float value) const;
    void SetFromPointer(Vector2 position);
    void UpdateVisuals();
    float _value = 0;
};

}  // namespace platform
