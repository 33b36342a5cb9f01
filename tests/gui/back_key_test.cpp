// The back key on the shipped scene: Esc leaves the window on top the way its own way back does,
// and does nothing where no window covers the screen.
#include <functional>
#include <string>

#include "core/game_manager.h"
#include "gui/back_key_handler.h"
#include "gui/gui_controller.h"
#include "gui/gui_fixture.h"
#include "platform/input/input.h"
#include "platform/object/game_object.h"

namespace {

// Drives the shipped scene with injected key presses, so the handler is tested through the input
// system and not by direct calls.
class BackKeyTest : public GuiTest {
protected:
    void SetUp() override {
        LoadScene();
        // The handler is added after LoadScene, so that it lives in the scene just loaded.
        scene().CreateGameObject("BackKey").AddComponent<BackKeyHandler>();
    }
    // The key stays down for one whole frame so that the handler can see it. The second that
    // follows lets the closing animation end before the states are read.
    void PressEscape() {
        platform::Input::InjectKey(platform::KeyCode::Escape, true);
        engine.Frame();
        platform::Input::InjectKey(platform::KeyCode::Escape, false);
        RunSeconds(1.0f);
    }
};

// Pairs a window's path, used to read its animator state, with the call that opens it.
struct PopUpCase {
    const char* window;
    std::function<void(GuiController&)> open;
};

TEST_F(BackKeyTest, EscapeClosesThePopUpOnTopAndTheMainScreenComesBack) {
    const PopUpCase cases[] = {
        {"Canvas/SettingsWindow", [](GuiController& gui) { gui.OpenSettings(true); }},
        {"Canvas/SkinsWindow", [](GuiController& gui) { gui.ShowHideSkins(true); }},
        {"Canvas/RateAppWindow", [](GuiController& gui) { gui.ShowHideRateApp(true); }},
        {"Canvas/ErrorWindow", [](GuiController& gui) { gui.ShowHideError(true); }},
    };
    for (const PopUpCase& popUp : cases) {
        SCOPED_TRACE(popUp.window);
        popUp.open(gui());
        RunSeconds(1.0f);
        // Esc proves nothing on a window that is not open, so the test stops here in that case.
        ASSERT_EQ(State(popUp.window), "ShowWindow");
        PressEscape();
        EXPECT_EQ(State(popUp.window), "HideWindow");
        EXPECT_TRUE(gui().IsMainScreenShown());
    }
}

TEST_F(BackKeyTest, EscapeOnAResultWindowTakesItsPlainContinue) {
    for (const char* window : {"Canvas/WinWindow", "Canvas/LoseWindow"}) {
        SCOPED_TRACE(window);
        StartLevel();
        // The std::string makes this a comparison of text; two char pointers would be compared by
        // address.
        if (std::string(window) == "Canvas/WinWindow")
            WinLevel();
        else
            LoseLevel();
        PressEscape();
        EXPECT_EQ(State(window), "HideWindow");
        EXPECT_TRUE(gui().IsMainScreenShown()) << "the next (or the same) level waits on the main screen";
        EXPECT_TRUE(game().GameOver);
    }
}

TEST_F(BackKeyTest, EscapeOnTheMainScreenOrInPlayDoesNothing) {
    PressEscape();
    EXPECT_TRUE(gui().IsMainScreenShown());
    // "IdleWindow" is the state of a window that has not been opened, while one that was opened
    // and closed rests in "HideWindow".
    EXPECT_EQ(State("Canvas/SettingsWindow"), "IdleWindow") << "nothing opened";
    StartLevel();
    PressEscape();
    EXPECT_FALSE(game().GameOver) << "the level plays on";
}

}  // namespace
