// A driver's way through the shipped scene with the shipped control cohort's presets and levels:
// tap the main screen's tap area, end the level, then take whatever plain continue the screens
// offer until the main screen is back, as the autoplay does.
#include <string>

#include "core/game_manager.h"
#include "core/levels_preset.h"
#include "gui/gui_controller.h"
#include "gui/gui_fixture.h"
#include "platform/reflect/json_codec.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event_system.h"

namespace {

class DriverTest : public GuiTest {
protected:
    // Taps plain continues until the main screen is back and nothing covers its tap area (a
    // closing window still takes presses); false when it never comes.
    bool BackToTheMainScreen() {
        auto& events = scene().System<platform::UiEventSystem>();
        for (int frame = 0; frame < 2000; ++frame) {
            if (gui().IsMainScreenShown() && !gui().PlainContinueButton() &&
                !events.IsCoveredAt(platform::UiEventSystem::ScreenPointOf(*gui().TapArea()),
                                    gui().TapArea()->gameObject()))
                return true;
            if (platform::Button* button = gui().PlainContinueButton()) {
                Tap(*button->GetComponent<platform::RectTransform>());
            } else {
                engine.Frame();
            }
        }
        return false;
    }
};

TEST_F(DriverTest, PlaysTheControlCohortsLevelsThroughTheirWindows) {
    cohort->MainPreset = platform::LoadAsset<CommonGameConfig>("config/main_control");
    cohort->LevelsPreset = platform::LoadAsset<LevelsPreset>("config/levels_control");
    ASSERT_TRUE(cohort->MainPreset && cohort->LevelsPreset);
    LoadScene();
    int expectedLevel = 1;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(BackToTheMainScreen());
        ASSERT_NE(gui().TapArea(), nullptr);
        Tap(*gui().TapArea());
        ASSERT_FALSE(game().GameOver);
        const bool won = round % 3 != 2;
        game().LevelCompleted(!won, false);
        if (won) ++expectedLevel;
        ASSERT_TRUE(BackToTheMainScreen());
        EXPECT_TRUE(game().GameOver);
        EXPECT_EQ(game().CurrentLevel, expectedLevel);
    }
}

}  // namespace
