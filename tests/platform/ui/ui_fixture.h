// Builds small canvases in code and taps them through injected pointer input.
#pragma once

#include <string>

#include "platform/input/input.h"
#include "platform/object/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event_system.h"
#include "support/engine_fixture.h"

// Sets the screen size for one test and puts the previous one back.
class ScreenSizeScope {
public:
    // The old size is read in the initializer list, before the body overwrites it. Scopes can
    // therefore nest, as long as they end in reverse order.
    ScreenSizeScope(int width, int height)
        : _width(platform::Screen::width()), _height(platform::Screen::height()) {
        platform::Screen::SetSize(width, height);
    }
    ~ScreenSizeScope() { platform::Screen::SetSize(_width, _height); }

private:
    int _width, _height;
};

class UiTest : public EngineTest {
protected:
    // Being a member, this is set after the EngineTest base is built and before a test body runs,
    // and it is undone before the base is torn down.
    ScreenSizeScope screen{1080, 1920};

    platform::Canvas& MakeCanvas(const std::string& name = "Canvas") {
        return scene().CreateGameObject(name).AddComponent<platform::Canvas>();
    }

    // A rectangle centred on its parent's centre, offset by `position`.
    platform::RectTransform& MakeRect(const std::string& name, platform::Component& parent,
                                      platform::Vector2 position = {0, 0},
                                      platform::Vector2 size = {200, 100}) {
        auto& rect =
            scene().CreateGameObject(name, &parent.transform()).AddComponent<platform::RectTransform>();
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        return rect;
    }

    // A button with a background image that counts its clicks.
    platform::Button& MakeButton(const std::string& name, platform::Component& parent, int& clicks,
                                 platform::Vector2 position = {0, 0}, platform::Vector2 size = {200, 100}) {
        // The Image gives the button something for a raycast to hit; without a graphic, taps would
        // pass it by.
        platform::RectTransform& rect = MakeRect(name, parent, position, size);
        rect.gameObject().AddComponent<platform::Image>();
        auto& button = rect.gameObject().AddComponent<platform::Button>();
        // The counter is captured by reference and has to outlive the last click on the button.
        button.onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }

    // Each of these helpers runs one frame after injecting, so a press and its release fall in
    // separate frames.
    void Press(platform::Vector2 point) {
        platform::Input::InjectPointerDown(point);
        engine.Frame();
    }
    void MoveTo(platform::Vector2 point) {
        platform::Input::InjectPointerMove(point);
        engine.Frame();
    }
    void Release(platform::Vector2 point) {
        platform::Input::InjectPointerUp(point);
        engine.Frame();
    }
    void Tap(platform::Vector2 point) {
        Press(point);
        Release(point);
    }
    // The target's object must carry a RectTransform, since the lookup is dereferenced unchecked.
    // Two frames follow the tap before the test goes on.
    void Tap(const platform::Component& target) {
        platform::UiEventSystem::Tap(*target.gameObject().GetComponent<platform::RectTransform>());
        engine.RunFrames(2);
    }
};
