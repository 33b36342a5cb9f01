/*
 * Checks how Camera maps between world and screen, which camera counts as the main one, and how
 * CameraBrain moves a real camera after the virtual cameras. A virtual camera holds a pose, a
 * priority and follow settings; once a frame the brain picks the live one and writes its pose,
 * blended or cut, to the camera's transform. Changes to priorities, targets or enabled state
 * therefore show in the camera's position only after engine.Frame or RunFrames. A frame lasts 0.02
 * s, which the blend and damping checks count on.
 */
#include <vector>

#include <gtest/gtest.h>

#include "platform/camera/camera.h"
#include "platform/camera/virtual_camera.h"
#include "platform/input/input.h"
#include "platform/time/time.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// Compares axis by axis, so a failure names the axis that is off. The tolerance applies to each
// axis and not to the distance.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Fixes the screen at 1080 x 1920, an aspect of 0.5625, because the expected pixels depend on it.
// A derived fixture with its own SetUp has to call this one.
class CameraTest : public EngineTest {
protected:
    void SetUp() override { Screen::SetSize(1080, 1920); }
    Camera& MakeCamera(const char* name, bool main = true) {
        GameObject& object = scene().CreateGameObject(name);
        if (main) object.tag = "MainCamera";
        return object.AddComponent<Camera>();
    }
};

TEST_F(CameraTest, WorldAndScreenPointsMapBothWays) {
    Camera& camera = MakeCamera("Main");
    const float halfHeight = 5.7735027f;  // tan(30 degrees) x 10
    // Screen y grows upwards and z is the depth in front of the camera. At depth 10 the top edge
    // is halfHeight up, and the right edge is that times the aspect. A point behind the camera is
    // told by its negative z.
    ExpectNear(camera.WorldToScreenPoint({0, 0, 10}), {540, 960, 10});
    ExpectNear(camera.WorldToScreenPoint({0, halfHeight, 10}), {540, 1920, 10});
    ExpectNear(camera.WorldToScreenPoint({halfHeight * 0.5625f, 0, 10}), {1080, 960, 10});
    EXPECT_LT(camera.WorldToScreenPoint({0, 0, -5}).z, 0);

    camera.transform().SetPositionAndRotation({3, 2, 1}, math::Euler(20, 90, 0));
    ExpectNear(camera.WorldToScreenPoint(camera.transform().position() + camera.transform().forward() * 7.0f),
               {540, 960, 7});
    // Only x and y are compared for the ray, since 25 along a slanted ray that starts at the near
    // plane is not depth 25. ScreenToWorldPoint takes a depth, so there z has to come back as 12.
    for (Vector2 screen : {Vector2(540, 960), Vector2(0, 0), Vector2(1000, 300), Vector2(100, 1900)}) {
        SCOPED_TRACE(testing::Message() << screen.x << "," << screen.y);
        Ray ray = camera.ScreenPointToRay(screen);
        EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
        Vector3 back = camera.WorldToScreenPoint(ray.GetPoint(25));
        EXPECT_NEAR(back.x, screen.x, 1e-2f);
        EXPECT_NEAR(back.y, screen.y, 1e-2f);
        ExpectNear(camera.WorldToScreenPoint(camera.ScreenToWorldPoint({screen.x, screen.y, 12})),
                   {screen.x, screen.y, 12}, 1e-2f);
    }
    // Rays start on the near plane and not at the camera's position.
    Ray centre = camera.ScreenPointToRay({540, 960});
    ExpectNear(centre.origin,
               camera.transform().position() + camera.transform().forward() * camera.nearClipPlane);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMain) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& side = MakeCamera("Side", false);
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = MakeCamera("First");
    Camera& second = MakeCamera("Second");
    EXPECT_EQ(Camera::main(), &first);
    // Disabling the component and deactivating its object both take a camera out of the choice.
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    second.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The tag is read when main is asked for, so a camera tagged long after its creation is found.
    side.gameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::main(), &side);
}

// Puts a brain on the main camera and sets its blend to one second, which is 50 frames.
class CameraBrainTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        camera = &MakeCamera("Main");
        brain = &camera->gameObject().AddComponent<CameraBrain>();
        brain->defaultBlend = 1;
    }
    // The component is live as soon as it is added, so a test that wants a camera to come in later
    // deactivates it before the first frame.
    VirtualCamera& MakeVirtual(const char* name, Vector3 position, int priority) {
        GameObject& object = scene().CreateGameObject(name);
        object.transform().SetPosition(position);
        auto& virtualCamera = object.AddComponent<VirtualCamera>();
        virtualCamera.Priority = priority;
        return virtualCamera;
    }
    Vector3 CameraPosition() const { return camera->transform().position(); }

    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(CameraBrainTest, TheHighestPriorityTakesOverWithABlend) {
    VirtualCamera& low = MakeVirtual("Low", {0, 10, 0}, 10);
    VirtualCamera& high = MakeVirtual("High", {20, 10, 0}, 20);
    high.gameObject().SetActive(false);
    engine.Frame();
    EXPECT_TRUE(brain->IsLive(&low));
    EXPECT_FALSE(brain->IsBlending());  // the first camera is a cut
    ExpectNear(CameraPosition(), {0, 10, 0});

    high.gameObject().SetActive(true);
    engine.RunFrames(25);  // half of the one-second blend
    EXPECT_TRUE(brain->IsLive(&high));
    EXPECT_TRUE(brain->IsBlending());
    // The frame that starts the blend already counts towards it: one frame more or fewer would
    // miss the midpoint by far more than 0.01.
    ExpectNear(CameraPosition(), {10, 10, 0}, 1e-2f);
    engine.RunFrames(26);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(CameraPosition(), {20, 10, 0});

    // Equal priority: the one enabled last; a disabled one never.
    VirtualCamera& rival = MakeVirtual("Rival", {0, 0, 50}, 20);
    engine.Frame();
    EXPECT_EQ(brain->ActiveVirtualCamera(), &rival);
    // With no virtual camera left the brain stops writing, so the real camera stays exactly where
    // it was last put.
    rival.SetEnabled(false);
    high.SetEnabled(false);
    low.gameObject().SetActive(false);
    engine.RunFrames(3);
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    Vector3 resting = CameraPosition();
    engine.RunFrames(3);
    EXPECT_EQ(CameraPosition(), resting);
}

TEST_F(CameraBrainTest, ABlendStartsFromThePoseLastShownEvenWhenTheObjectWasMoved) {
    MakeVirtual("Overview", {0, 30, 0}, 10);
    VirtualCamera& chase = MakeVirtual("Chase", {40, 5, 0}, 20);
    chase.gameObject().SetActive(false);
    engine.Frame();
    // A follower on the same object moves it before the brain runs again.
    camera->transform().SetPosition({0, 1, 0});
    chase.gameObject().SetActive(true);
    engine.Frame();
    EXPECT_TRUE(brain->IsBlending());
    // One frame is 0.02 of the blend. A steady blend from (0, 30, 0) to (40, 5, 0) would be at y =
    // 29.5 and x = 0.8, while one starting from the moved pose would have y near 1.
    EXPECT_GT(CameraPosition().y, 29.0f);
    EXPECT_LT(CameraPosition().x, 1.0f);
}

TEST_F(CameraBrainTest, FollowAndLookAtPlaceTheCamera) {
    GameObject& car = scene().CreateGameObject("Car");
    car.transform().SetPositionAndRotation({10, 0, 0}, math::Euler(0, 90, 0));
    VirtualCamera& chase = MakeVirtual("Chase", {0, 0, 0}, 10);
    chase.Follow = &car.transform();
    chase.LookAt = &car.transform();
    engine.Frame();
    // The car is turned by 90 degrees and faces +x, so an offset of ten back and five up from (10,
    // 0, 0) lands on (0, 5, 0). In world space the same offset ignores the turn and gives (10, 5,
    // -10).
    ExpectNear(CameraPosition(), {0, 5, 0});  // ten behind the car's nose, five up
    ExpectNear(camera->transform().forward(), glm::normalize(Vector3(10, -5, 0)));
    ExpectNear(chase.transform().position(), {0, 5, 0});

    chase.bindingMode = CameraBindingMode::WorldSpace;
    engine.Frame();
    ExpectNear(CameraPosition(), {10, 5, -10});

    // With damping the camera covers only part of the 20 unit jump in one frame. 150 frames are 3
    // s, ten times the damping value, which leaves next to nothing of the lag.
    chase.positionDamping = 0.3f;
    car.transform().SetPosition({30, 0, 0});
    engine.Frame();
    float lag = glm::length(CameraPosition() - Vector3(30, 5, -10));
    EXPECT_GT(lag, 5);
    engine.RunFrames(150);
    EXPECT_LT(glm::length(CameraPosition() - Vector3(30, 5, -10)), 0.01f);
}

// A followed car that drops off the map is watched from where the camera was, not dived after;
// one that drops a step and drives on, or one put back with a cut, is followed again.
TEST_F(CameraBrainTest, AFallingTargetIsWatchedUntilItDrivesOnOrTheCameraIsCut) {
    GameObject& car = scene().CreateGameObject("Car");
    VirtualCamera& chase = MakeVirtual("Chase", {0, 0, 0}, 10);
    chase.Follow = &car.transform();
    chase.LookAt = &car.transform();
    chase.bindingMode = CameraBindingMode::WorldSpace;
    chase.positionDamping = 0.2f;
    chase.fallHoldSpeed = 7;
    chase.fallHoldDrop = 1;
    const float step = Time::fixedDeltaTime();
    // Level driving, then down a long slope at 5 m/s: followed all the way.
    for (int i = 0; i < 60; ++i) {
        car.transform().SetPosition({0, 0, 10.0f * step * static_cast<float>(i)});
        engine.Frame();
    }
    Vector3 at = car.transform().position();
    // The slope drops far more than fallHoldDrop, but at 5 it stays below fallHoldSpeed, so depth
    // alone must not start a hold.
    for (int i = 0; i < 120; ++i) {
        at += Vector3(0, -5 * step, 10 * step);
        car.transform().SetPosition(at);
        engine.Frame();
    }
    EXPECT_FALSE(chase.holdingFall());
    EXPECT_LT(CameraPosition().y, at.y + 7);

    // Off the edge: free fall until caught still far below.
    const float atTheEdge = CameraPosition().y;
    float speed = 0;
    // Free fall passes a speed of 7 after about 0.7 s and 2.5 units of drop, which is why the
    // camera may sink a little before it stops.
    while (at.y > -40) {
        speed += 9.81f * step;
        at += Vector3(0, -speed * step, 2 * step);
        car.transform().SetPosition(at);
        engine.Frame();
    }
    EXPECT_TRUE(chase.holdingFall());
    const Vector3 watching = CameraPosition();
    // The car now stands still far below. Standing is not driving on, so the hold lasts and the
    // camera does not move.
    engine.RunFrames(60);
    ExpectNear(CameraPosition(), watching);
    EXPECT_GT(watching.y, atTheEdge - 4) << "the camera stopped near the edge";

    // Put back on the map: the camera is there at once.
    car.transform().SetPosition({50, 0, 0});
    // Cut ends the hold and skips the damping, so a single frame puts the camera at its full
    // offset from the new place.
    chase.Cut();
    engine.Frame();
    EXPECT_FALSE(chase.holdingFall());
    ExpectNear(CameraPosition(), {50, 5, -10});

    // A drop down a step that drives on is followed down after the landing.
    speed = 0;
    at = car.transform().position();
    // A drop of 4 ends at a speed of about 8.9, above 7, so even this short fall starts a hold.
    while (at.y > -4) {
        speed += 9.81f * step;
        at.y -= speed * step;
        car.transform().SetPosition(at);
        engine.Frame();
    }
    EXPECT_TRUE(chase.holdingFall());
    // Level driving ends the hold, and the frames that follow give the damping time to bring the
    // camera down to five above the car.
    for (int i = 0; i < 120; ++i) {
        at.z += 10 * step;
        car.transform().SetPosition(at);
        engine.Frame();
    }
    EXPECT_FALSE(chase.holdingFall());
    EXPECT_NEAR(CameraPosition().y, at.y + 5, 0.5f);
}

}  // namespace
