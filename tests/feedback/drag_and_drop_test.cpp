// Dragging bodies with the primary pointer across both kinds of drag plane, and throwing them.
#include <gtest/gtest.h>

#include "drag_scene.h"
#include "feedback/drag_plane_based_camera_creator.h"
#include "feedback/drag_plane_based_current_position_creator.h"
#include "platform/time/time.h"
#include "support/engine_fixture.h"

using namespace platform;
using dragtest::DragScene;
using dragtest::MakeDragScene;

namespace {

// Drives drags through injected pointer events. The screen size is fixed because every pointer
// position is a world point projected through the camera onto the screen.
class DragAndDropTest : public EngineTest {
protected:
    void SetUp() override { Screen::SetSize(540, 960); }

    DragScene Make(std::unique_ptr<IDragPlaneCreator> creator) {
        DragScene made = MakeDragScene(scene(), std::move(creator));
        // Let the crate settle on the ground.
        engine.RunFrames(5);
        return made;
    }
    // Moves the pointer before pressing, so that the press happens at the given point, then runs
    // the frame in which the body is picked up.
    void Press(Vector2 at) {
        Input::InjectPointerMove(at);
        Input::InjectPointerDown(at);
        engine.Frame();
    }
};

TEST_F(DragAndDropTest, RaisedPlaneLiftsTheCrateFollowsThePointerAndAStillDropHasNoThrow) {
    // A horizontal plane at height 3: the crate is lifted to it from its resting height of about
    // 0.5.
    DragScene made = Make(std::make_unique<DragPlaneBasedCurrentPositionCreator>(Vector3(0, 1, 0), 3.0f));
    Press(made.ScreenOf(made.crate->transform().position()));
    ASSERT_TRUE(made.owner->controller->isDragging());
    EXPECT_EQ(made.owner->started, 1);
    EXPECT_FALSE(made.body->useGravity);
    // The press frame only starts the drag; the crate reaches the plane in the step of this next
    // frame.
    engine.Frame();
    EXPECT_NEAR(made.crate->transform().position().y, 3.0f, 1e-3f) << "on the plane at the first step";

    const Vector3 target(2, 3, 1);
    Input::InjectPointerMove(made.ScreenOf(target));
    engine.RunFrames(3);
    EXPECT_LT(glm::distance(made.crate->transform().position(), target), 0.01f);

    // Released where the pointer has already rested for three frames, so the last step covers
    // almost no distance and the throw is close to nothing.
    Input::InjectPointerUp(made.ScreenOf(target));
    engine.Frame();
    EXPECT_FALSE(made.owner->controller->isDragging());
    EXPECT_EQ(made.owner->dropped, 1);
    // Gravity was switched off for the drag and has to come back with the drop, or the crate would
    // hang in the air.
    EXPECT_TRUE(made.body->useGravity);
    EXPECT_FALSE(made.body->isKinematic);
    engine.RunFrames(60);
    EXPECT_NEAR(made.crate->transform().position().y, 0.5f, 0.05f) << "fell back to the ground";
    EXPECT_LT(std::abs(made.crate->transform().position().x - target.x), 0.2f)
        << "a still pointer throws nothing";
}

TEST_F(DragAndDropTest, ReleaseRightAfterAMoveThrowsWithTheLastStepsDistance) {
    DragScene made = Make(std::make_unique<DragPlaneBasedCurrentPositionCreator>(Vector3(0, 1, 0), 2.0f));
    Press(made.ScreenOf(made.crate->transform().position()));
    engine.RunFrames(2);
    const Vector3 from = made.crate->transform().position();
    // Exactly 1 m along x and within the plane, so the expected velocity is easy to read: 1 times
    // 10 on x, and nothing on z.
    const Vector3 to = from + Vector3(1, 0, 0);
    Input::InjectPointerMove(made.ScreenOf(to));
    engine.Frame();  // the pointer's new point is found after this frame's step
    Input::InjectPointerUp(made.ScreenOf(to));
    engine.Frame();  // the step covers the distance, then the release throws
    const Vector3 velocity = made.body->velocity();
    EXPECT_NEAR(velocity.x, 10.0f, 0.2f) << "1 m in the last step times the default multiplier";
    EXPECT_NEAR(velocity.z, 0.0f, 0.2f);
}

TEST_F(DragAndDropTest, CameraPlaneFacesTheCameraThroughThePickedPoint) {
    DragScene made = Make(std::make_unique<DragPlaneBasedCameraCreator>());
    const Vector2 at = made.ScreenOf(made.crate->transform().position());
    Press(at);
    ASSERT_TRUE(made.owner->controller->isDragging());
    const Plane& plane = made.owner->controller->dragPlane();
    const Ray ray = made.camera->ScreenPointToRay(at);
    // Both vectors have length 1, so a product of 1 means they are parallel: the plane looks
    // straight back along the ray through the pointer, not along the camera's own forward axis.
    EXPECT_NEAR(glm::dot(plane.normal, -ray.direction), 1.0f, 1e-4f);

    // Up and to the side on the screen. The plane faces the camera, so the upward part raises the
    // crate above its resting height.
    Input::InjectPointerMove(at + Vector2(60, 80));
    engine.RunFrames(3);
    const Vector3 held = made.crate->transform().position();
    EXPECT_NEAR(plane.GetDistanceToPoint(held), 0.0f, 1e-3f) << "moves within the plane";
    EXPECT_GT(held.y, 0.6f) << "lifted towards the pointer";
}

TEST_F(DragAndDropTest, NothingIsPickedOffThePickableLayersAndAStrayReleaseDoesNothing) {
    DragScene made = Make(std::make_unique<DragPlaneBasedCameraCreator>());
    const Vector3 rest = made.crate->transform().position();
    // The ground is on "Map", which is not pickable.
    Press(made.ScreenOf({6, 0, 6}));
    EXPECT_FALSE(made.owner->controller->isDragging());
    // A release without a drag in progress must not count as a drop, so both counters stay at zero
    // and the crate does not move.
    Input::InjectPointerUp(made.ScreenOf({6, 0, 6}));
    engine.RunFrames(3);
    EXPECT_EQ(made.owner->started, 0);
    EXPECT_EQ(made.owner->dropped, 0);
    EXPECT_LT(glm::distance(made.crate->transform().position(), rest), 1e-3f);
}

TEST_F(DragAndDropTest, AHeldBodyThatIsDestroyedIsLetGo) {
    DragScene made = Make(std::make_unique<DragPlaneBasedCameraCreator>());
    Press(made.ScreenOf(made.crate->transform().position()));
    ASSERT_TRUE(made.owner->controller->isDragging());
    // Takes effect at once, in the middle of the drag. The crate must not be touched afterwards,
    // so the checks ask only the controller.
    DestroyImmediate(made.crate);
    // Keeps the pointer moving while still pressed, so that the controller would have to use the
    // lost body if it had not let go of it.
    Input::InjectPointerMove({100, 100});
    engine.RunFrames(3);
    EXPECT_FALSE(made.owner->controller->isDragging());
    EXPECT_EQ(made.owner->controller->draggingObject(), nullptr);
}

}  // namespace
