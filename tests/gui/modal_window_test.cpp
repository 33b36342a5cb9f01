// Windows shown over the main screen on the shipped scene: a tap anywhere on them (their dim,
// their panel, their text) is theirs and never starts a round behind them, and the back key
// closes the ones that have a way back.
#include <functional>
#include <string>

#include "core/game_manager.h"
#include "gui/back_key_handler.h"
#include "gui/gui_controller.h"
#include "gui/gui_fixture.h"
#include "platform/input/input.h"
#include "platform/object/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_event_system.h"
#include "services/ombrix_gdpr.h"
#include "services/ombrix_gdpr_canvas.h"

namespace {

class ModalWindowTest : public GuiTest {
protected:
    void SetUp() override {
        LoadScene();
        // The handler goes into the active scene, so it is added after the load.
        scene().CreateGameObject("BackKey").AddComponent<BackKeyHandler>();
    }
    // The key is down for one frame; the release is seen in the first frame of the following
    // second, which also gives a window time to close.
    void PressEscape() {
        platform::Input::InjectKey(platform::KeyCode::Escape, true);
        engine.Frame();
        platform::Input::InjectKey(platform::KeyCode::Escape, false);
        RunSeconds(1.0f);
    }
    // Takes a bare screen point so that it can aim at a window's dim, and the half second lets a
    // wrongly started round show itself.
    void TapAt(platform::Vector2 point) {
        platform::Input::InjectPointerDown(point);
        engine.Frame();
        platform::Input::InjectPointerUp(point);
        RunSeconds(0.5f);
    }
    static const platform::RectTransform& RectOf(platform::GameObject& root, const std::string& path) {
        return *root.transform().Find(path)->gameObject().GetComponent<platform::RectTransform>();
    }
};

// One window's way through the shared test. The window is fetched by a function, called only after
// open has run. Each case brings its own shown check because the two windows tell it differently:
// consent through IsShown, settings through its animator's state.
struct ModalCase {
    const char* name;
    std::function<void(GuiController&)> open;
    std::function<platform::GameObject&(GuiController&)> window;
    const char* text;   // a label on the window's panel
    const char* panel;  // the panel; a tap above it lands on the window's dim
    std::function<bool(platform::GameObject&)> shown;
};

platform::GameObject& ConsentWindow(GuiController&) {
    return OmbrixGDPR::Window()->gameObject();
}

bool ConsentShown(platform::GameObject& window) {
    return window.GetComponent<OmbrixGDPRCanvas>()->IsShown();
}

TEST_F(ModalWindowTest, TapsOnAWindowStayOnItAndTheBackKeyClosesIt) {
    const ModalCase cases[] = {
        {"consent reopened from the main screen",
         [](GuiController& gui) { gui.WithdrawConsentClick_GUIAction(); }, ConsentWindow,
         "Content/Panel/Body", "Content/Panel", ConsentShown},
        {"settings", [](GuiController& gui) { gui.OpenSettings(true); },
         [](GuiController& gui) -> platform::GameObject& {
             return gui.transform().Find("Canvas/SettingsWindow")->gameObject();
         },
         "Content/Title", "Content/Card",
         [this](platform::GameObject&) { return State("Canvas/SettingsWindow") == "ShowWindow"; }},
    };
    for (const ModalCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.open(gui());
        RunSeconds(1.0f);
        platform::GameObject& window = c.window(gui());
        ASSERT_TRUE(c.shown(window));
        const platform::Rect panel = RectOf(window, c.panel).ScreenRect();
        // Halfway between the panel's top edge and the top of the screen, with y growing upward:
        // on a screen 1000 high with the panel's top at 700, the tap lands at 850.
        const platform::Vector2 abovePanel(
            panel.center().x, (panel.max().y + static_cast<float>(platform::Screen::height())) * 0.5f);
        for (platform::Vector2 point :
             {platform::UiEventSystem::ScreenPointOf(RectOf(window, c.text)), abovePanel}) {
            TapAt(point);
            // GameOver stays true as long as no round runs, so it turns false if the tap reaches
            // the main screen's tap area.
            EXPECT_TRUE(game().GameOver)
                << "a tap at " << point.x << "," << point.y << " started a round behind";
            EXPECT_TRUE(c.shown(window));
        }
        PressEscape();
        EXPECT_FALSE(c.shown(window)) << "the back key leaves the window";
    }
    // With both windows closed the same tap area must start a level. This shows that the taps
    // above were held back by the windows and not by a main screen that no longer answers.
    StartLevel();
}

TEST_F(ModalWindowTest, TheConsentAskedForAtTheStartHasNoWayBack) {
    OmbrixGDPR::ShowGDPR();
    RunSeconds(1.0f);
    OmbrixGDPRCanvas& consent = *OmbrixGDPR::Window();
    ASSERT_TRUE(consent.IsShown());
    PressEscape();
    EXPECT_TRUE(consent.IsShown()) << "nothing waiting on consent may be skipped";
    // The back key must not count as an answer either: the window stays and the consent status is
    // still false.
    EXPECT_FALSE(OmbrixGDPR::GetGDPRStatus());
}

}  // namespace
