/*
 * Keeps a running average of the frame time in deltaTime and draws it as text while IsActive is
 * set. Activate and F6 both restart the average at 0, so the first readings after that show a
 * frame time that is too short.
 */
#include "services/frame_rate_counter_component.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/input/input.h"
#include "platform/reflect/registry.h"
#include "platform/time/time.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/selectable.h"

VANTOR_REGISTER_COMPONENT(FrameRateCounterComponent) {
    type.Field("_toggle", &FrameRateCounterComponent::_toggle);
    type.Field("IsActive", &FrameRateCounterComponent::IsActive);
    type.Method("Activate", &FrameRateCounterComponent::Activate);
}

void FrameRateCounterComponent::Activate() {
    deltaTime = 0;
    const platform::Toggle* toggle = _toggle.get();
    IsActive = toggle && toggle->isOn();
}

void FrameRateCounterComponent::Update() {
    if (platform::Input::GetKeyDown(platform::KeyCode::F6)) {
        deltaTime = 0;
        IsActive = !IsActive;
    }
    // Moves a tenth of the way to the new value: from 0 with steady 0.02 s frames it reads 0.002,
    // then 0.0038, and closes in on 0.02.
    if (IsActive) deltaTime += (platform::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
}

// An average and frame of 0.0625 s give "62.5 ms (16 fps  0.0625)". The view points into _text,
// and an average of 0 shows 0 fps instead of dividing by it.
std::string_view FrameRateCounterComponent::Label(float frameSeconds) {
    const float fps = deltaTime > 0 ? 1.0f / deltaTime : 0.0f;
    int length =
        std::snprintf(_text, sizeof(_text), "%.1f ms (%.0f fps  %.9g)", static_cast<double>(deltaTime * 1000),
                      static_cast<double>(std::round(fps)), static_cast<double>(frameSeconds));
    return {_text, static_cast<std::size_t>(std::max(0, length))};
}

void FrameRateCounterComponent::OnGUI() {
    if (!IsActive) return;
    const int width = platform::Screen::width();
    // Multiplies before dividing, since 2 / 100 is 0 in integers; a height of 1080 gives 21.
    const int size = platform::Screen::height() * 2 / 100;
    platform::ImmediateGui::Label({0, 0, static_cast<float>(width), static_cast<float>(size)},
                                  Label(platform::Time::unscaledDeltaTime()), size, {0, 0, 0.5f, 1});
}
