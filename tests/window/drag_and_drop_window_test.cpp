// Drag and drop through the window's own events: a mouse button and a finger both pick the crate
// up, carry it where the pointer goes and let it go.
#include <SDL.h>

#include "feedback/drag_plane_based_current_position_creator.h"
#include "feedback/drag_scene.h"
#include "window_fixture.h"

using namespace platform;

namespace {

class DragWindowTest : public WindowTest, public ::testing::WithParamInterface<bool> {
protected:
    bool touch() const { return GetParam(); }

    // Sends a press, move or release at a screen point (origin bottom left) as the device would.
    void Send(Uint32 mouseType, Uint32 fingerType, Vector2 at) {
        SDL_Event event{};
        const float windowX = at.x;
        const float windowY = static_cast<float>(height()) - at.y;
        if (touch()) {
            event.type = fingerType;
            event.tfinger.fingerId = 7;
            event.tfinger.x = windowX / static_cast<float>(width());
            event.tfinger.y = windowY / static_cast<float>(height());
        } else if (mouseType == SDL_MOUSEMOTION) {
            event.type = mouseType;
            event.motion.x = static_cast<Sint32>(windowX);
            event.motion.y = static_cast<Sint32>(windowY);
        } else {
            event.type = mouseType;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = static_cast<Sint32>(windowX);
            event.button.y = static_cast<Sint32>(windowY);
        }
        SDL_PushEvent(&event);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            window->PumpEvents(*engine);
            engine->Frame();
        }
    }
};

TEST_P(DragWindowTest, PointerCarriesTheCrateAndLetsItGo) {
    dragtest::DragScene made = dragtest::MakeDragScene(
        scene(), std::make_unique<DragPlaneBasedCurrentPositionCreator>(Vector3(0, 1, 0), 2.0f));
    Frames(5);
    Send(SDL_MOUSEMOTION, SDL_FINGERMOTION, made.ScreenOf(made.crate->transform().position()));
    Send(SDL_MOUSEBUTTONDOWN, SDL_FINGERDOWN, made.ScreenOf(made.crate->transform().position()));
    Frames(2);
    ASSERT_TRUE(made.owner->controller->isDragging());
    const Vector3 target(-2, 2, 2);
    Send(SDL_MOUSEMOTION, SDL_FINGERMOTION, made.ScreenOf(target));
    Frames(3);
    EXPECT_LT(glm::distance(made.crate->transform().position(), target), 0.05f);
    Send(SDL_MOUSEBUTTONUP, SDL_FINGERUP, made.ScreenOf(target));
    Frames(1);
    EXPECT_FALSE(made.owner->controller->isDragging());
    EXPECT_EQ(made.owner->dropped, 1);
}

INSTANTIATE_TEST_SUITE_P(MouseAndTouch, DragWindowTest, ::testing::Values(false, true));

}  // namespace
