// The small presentation services: the black fade with its one-shot notification, the white
// flash, the follow camera and the floating score text.
#include <algorithm>
#include <string>

#include "core/game_manager.h"
#include "feedback/virtual_camera_shake_controller.h"
#include "gui/camera_controller.h"
#include "gui/full_screen_controller.h"
#include "gui/gui_controller.h"
#include "gui/gui_fixture.h"
#include "gui/score_controller.h"
#include "platform/anim/animator.h"
#include "platform/camera/camera_impulse.h"
#include "platform/object/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/reflect/template.h"
#include "platform/ui/graphic.h"

namespace {

// Drives the fade overlay, the white flash, the follow camera, the floating score text and the key
// jolt, then reads back animator states, positions and texts. The fade tests reach their
// controller through its singleton, so the scene has to be loaded before fades() is dereferenced.
// The camera tests build a small world instead: they fix the offset with InitializeCamera, move
// the car, run a frame and see whether the follower moved. GameOver decides whether it follows at
// all.
class FadeTest : public GuiTest {
protected:
    void SetUp() override { LoadScene(); }
    FullScreenController& fades() { return *FullScreenController::Instance(); }
    platform::Animator& overlay() { return *fades().BlackScreenData->Anim; }
    std::string OverlayState() { return std::string(overlay().GetCurrentAnimatorStateInfo(0).name); }
};

TEST_F(FadeTest, ShowTwicePlaysTheFadeOnceAndHideOnANeverShownOverlayDoesNothing) {
    fades().Hide();
    EXPECT_EQ(OverlayState(), "BlackScreen_Idle");
    fades().Show();
    // Stops partway into the fade, so that a restart by the second Show would be visible as a time
    // of 0.
    RunSeconds(0.2f);
    const float halfway = overlay().GetCurrentAnimatorStateInfo(0).normalizedTime;
    fades().Show();
    EXPECT_EQ(OverlayState(), "BlackScreen_Show");
    // Exact equality works because no frame runs between the two readings; the repeated Show has
    // to leave the playing state untouched.
    EXPECT_EQ(overlay().GetCurrentAnimatorStateInfo(0).normalizedTime, halfway);
    RunSeconds(0.4f);
    fades().Hide();
    EXPECT_EQ(OverlayState(), "BlackScreen_Hide");
    RunSeconds(0.6f);
    EXPECT_EQ(OverlayState(), "BlackScreen_Idle");
}

TEST_F(FadeTest, ListenersRunOnceWhenTheScreenIsBlackAndLaterOnesWaitForTheNextFade) {
    int first = 0, second = 0, late = 0;
    fades().FullScreenOnShown.AddListener([&first] { ++first; });
    fades().FullScreenOnShown.AddListener([&second] { ++second; });
    fades().Show();
    RunSeconds(0.2f);
    EXPECT_EQ(first, 0) << "ran before the overlay was black";
    RunSeconds(0.3f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // Registered after the first fade has notified, so neither that notification nor the following
    // Hide may reach it.
    fades().FullScreenOnShown.AddListener([&late] { ++late; });
    fades().Hide();
    RunSeconds(0.6f);
    EXPECT_EQ(late, 0);
    fades().Show();
    RunSeconds(0.6f);
    // The second fade runs the late listener but not the first one again, which shows that a
    // notification uses up its listeners.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(late, 1);
}

TEST_F(FadeTest, BlinkRestartsTheFlashAtItsSpeed) {
    fades().BlinkSpeed = 2;
    fades().Blink();
    // Moves the flash off its start. Without this, a time of 0 after the second Blink would not
    // prove a restart.
    RunSeconds(0.06f);
    fades().Blink();
    const platform::AnimatorStateInfo flash = fades().BlinkAnim->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(flash.IsName("WhiteBlink_Show"));
    EXPECT_EQ(flash.normalizedTime, 0.f);
    EXPECT_EQ(fades().BlinkAnim->speed, 2.f);
}

// A game manager and an object tagged as the player, without the rest of the scene.
class CameraTest : public GuiTest {
protected:
    void SetUp() override {
        scene().CreateGameObject("GameManager").AddComponent<GameManager>();
        car = &scene().CreateGameObject("Car");
        // The tag is in place before the frame runs, so a lookup of the player by tag during that
        // frame can find the car.
        car->tag = "Player";
        engine.Frame();
    }
    // Puts the camera at (1, 10, -10) and leaves the offset unset. The caller has to place the car
    // and then call InitializeCamera; with the car at the origin, the offset equals the camera's
    // own position.
    CameraController& Follower(CameraAxis axis) {
        platform::GameObject& camera = scene().CreateGameObject("FollowCamera");
        camera.transform().SetPosition({1, 10, -10});
        auto& follower = camera.AddComponent<CameraController>();
        follower.FollowAxis = axis;
        return follower;
    }
    platform::GameObject& Car() { return *car; }

    platform::GameObject* car = nullptr;
};

struct AxisCase {
    CameraAxis axis;
    platform::Vector3 expected;
};

std::string AxisName(CameraAxis axis) {
    switch (axis) {
        case CameraAxis::X:
            return "X";
        case CameraAxis::Y:
            return "Y";
        case CameraAxis::Z:
            return "Z";
        // A new axis without its own case would also be named All, and the suite would then break
        // googletest's rule that parameter names are unique.
        default:
            return "All";
    }
}

class CameraAxisTest : public CameraTest, public ::testing::WithParamInterface<AxisCase> {};

// The car moves from the origin by (3, 2, 5), and each followed axis adds its part to the camera's
// start. Following all axes gives (1+3, 10+2, -10+5) = (4, 12, -5), while X alone gives (4, 10,
// -10).
TEST_P(CameraAxisTest, KeepsTheOffsetOnTheFollowedAxesOnly) {
    CameraController& follower = Follower(GetParam().axis);
    Car().transform().SetPosition({0, 0, 0});
    follower.InitializeCamera();
    game().GameOver = false;
    Car().transform().SetPosition({3, 2, 5});
    engine.Frame();
    const platform::Vector3 position = follower.transform().position();
    EXPECT_NEAR(position.x, GetParam().expected.x, 1e-4f);
    EXPECT_NEAR(position.y, GetParam().expected.y, 1e-4f);
    EXPECT_NEAR(position.z, GetParam().expected.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, CameraAxisTest,
    ::testing::Values(AxisCase{CameraAxis::All, {4, 12, -5}}, AxisCase{CameraAxis::X, {4, 10, -10}},
                      AxisCase{CameraAxis::Y, {1, 12, -10}}, AxisCase{CameraAxis::Z, {1, 10, -5}}),
    [](const ::testing::TestParamInfo<AxisCase>& info) { return AxisName(info.param.axis); });

TEST_F(CameraTest, StopsWhenTheLevelEndsAndResumesAtTheNextStart) {
    CameraController& follower = Follower(CameraAxis::All);
    Car().transform().SetPosition({0, 0, 0});
    follower.InitializeCamera();
    // Before the first start the level is not being played.
    Car().transform().SetPosition({2, 0, 0});
    engine.Frame();
    EXPECT_FLOAT_EQ(follower.transform().position().x, 1);
    game().GameOver = false;
    engine.Frame();
    // The car moved to 2 while following was off. One frame after the start the camera is at 1 + 2
    // = 3, so it catches up from the stored offset and does not lose the earlier movement.
    EXPECT_FLOAT_EQ(follower.transform().position().x, 3);
    game().GameOver = true;
    Car().transform().SetPosition({5, 0, 0});
    engine.Frame();
    // Following the car to 5 would have given 6; the ended level holds the camera at 3.
    EXPECT_FLOAT_EQ(follower.transform().position().x, 3);
    follower.ResetCameraPosition();
    // The reset returns to the starting x of 1 although the car stands at 5, so it does not depend
    // on where the car is.
    EXPECT_FLOAT_EQ(follower.transform().position().x, 1);
}

TEST_F(GuiTest, EachScoreGainFloatsAPlusTextThatRemovesItself) {
    LoadScene();
    ASSERT_TRUE(score().ScoreEffectEnabled);
    StartLevel();
    game().CurrentScore += 3;
    // Changing CurrentScore alone is not relied on to show anything; this call is what the test
    // uses to raise the text.
    gui().UpdateScore();
    std::vector<platform::Text*> texts;
    gui().gameObject().GetComponentsInChildren<platform::Text>(texts);
    int floating = 0;
    for (platform::Text* text : texts) floating += text->text == "+3" ? 1 : 0;
    EXPECT_EQ(floating, 1);
    RunSeconds(0.5f);
    // The floating text may be destroyed during the wait, so the old pointers are dropped before
    // the second search.
    texts.clear();
    gui().gameObject().GetComponentsInChildren<platform::Text>(texts);
    for (platform::Text* text : texts) EXPECT_NE(text->text, "+3");
}

}  // namespace

namespace {

// The key pick-up asks the scene's camera-rig shake for an impulse, which the main camera feels.
TEST_F(GuiTest, AKeyPickedUpJoltsTheMainCamera) {
    LoadScene();
    ASSERT_NE(VirtualCameraShakeController::Instance(), nullptr);
    auto* listener =
        platform::GameObject::FindWithTag("MainCamera")->GetComponent<platform::CameraImpulseListener>();
    ASSERT_NE(listener, nullptr);
    platform::GameObject* key = platform::Instantiate(platform::Template::Load("prefabs/pickups/key").get());
    ASSERT_NE(key, nullptr);
    // The key sits 3 below and 4 along z from the camera, a distance of 5, to keep the jolt close
    // to the listener.
    const platform::Vector3 at = listener->transform().position() + platform::Vector3(0, -3, 4);
    key->transform().SetPosition(at);
    engine.Frame();
    platform::GameObject& car = scene().CreateGameObject("Car");
    car.tag = "Player";
    car.transform().SetPosition(at + platform::Vector3(0, 1, 0));
    // Kinematic, so gravity does not pull the car away from the key while the frames run.
    car.AddComponent<platform::RigidBody>().isKinematic = true;
    car.AddComponent<platform::BoxCollider>();
    float strongest = 0;
    for (int frame = 0; frame < 20; ++frame) {
        engine.Frame();
        // The peak over 20 frames is kept because a shake's offset changes from frame to frame and
        // one sample could fall near zero.
        strongest = std::max(strongest, glm::length(listener->CurrentOffset()));
    }
    EXPECT_GT(strongest, 0.05f);
}

}  // namespace
