// The pause sign as a player sees it: while the game is paused the screen is dimmed and the sign's
// word is written across its middle; nothing of it shows while the game runs.
#include "gui/pause_sign.h"
#include "platform/camera/camera.h"
#include "platform/object/game_object.h"
#include "platform/reflect/template.h"
#include "window/window_fixture.h"

namespace {

class PauseSignWindowTest : public WindowTest {
protected:
    // Distinct luminance levels along the middle row: a written word makes many.
    int LevelsAcrossTheMiddle() const {
        bool seen[32] = {};
        int levels = 0;
        for (int x = width() / 5; x < width() * 4 / 5; ++x) {
            const int level = std::min(31, static_cast<int>(At(x, height() / 2).Luminance() * 32));
            if (!seen[level]) ++levels;
            seen[level] = true;
        }
        return levels;
    }
};

TEST_F(PauseSignWindowTest, PausingDimsTheScreenAndWritesTheSign) {
    platform::GameObject& cameraObject = scene().CreateGameObject("MainCamera");
    cameraObject.tag = "MainCamera";
    cameraObject.AddComponent<platform::Camera>().backgroundColor = {0.9f, 0.9f, 0.9f, 1};
    ASSERT_NE(platform::Instantiate(platform::Template::Load(PauseSign::TEMPLATE_PATH).get()), nullptr);
    Draw(2);
    const float runningCorner = At(10, 10).Luminance();
    EXPECT_LE(LevelsAcrossTheMiddle(), 2) << "no sign while the game runs";
    engine->SetPaused(true);
    Draw(2);
    EXPECT_LT(At(10, 10).Luminance(), runningCorner - 0.2f) << "the screen is dimmed";
    EXPECT_GE(LevelsAcrossTheMiddle(), 4) << "the sign's word across the middle";
    engine->SetPaused(false);
    Draw(2);
    EXPECT_NEAR(At(10, 10).Luminance(), runningCorner, 0.02f);
}

}  // namespace
