// FrameRateCounterComponent: a developer overlay with the smoothed frame time and frame rate in the
// screen's top-left corner, switched by a UI toggle (Activate reads it) and, in the window, by F6.
#pragma once

#include <string_view>

#include "platform/object/component.h"
#include "platform/object/object.h"

namespace platform {
class Toggle;
}

class FrameRateCounterComponent : public platform::Component {
public:
    platform::Ref<platform::Toggle> _toggle;
    bool IsActive = false;
    float deltaTime = 0;

    void Activate();
    void Update() override;
    void OnGUI() override;
    // The overlay's text for the current smoothed value and this frame's duration (kept until the
    // next call).
    std::string_view Label(float frameSeconds);

private:
    char _text[96] = {};
};
