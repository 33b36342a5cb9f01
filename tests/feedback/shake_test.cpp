/*
 * Drives the shake controller and the camera blend watcher frame by frame. Presets built in memory
 * become events on the controller, engine frames advance them, and the tests read the local
 * position and rotation of the node they move. Fifty frames make one second, so the expected
 * results depend on how many frames have already run. The last test switches to a virtual camera
 * and counts how often the finished event is raised.
 */
#include <memory>

#include <gtest/gtest.h>

#include "feedback/camera_blend_finished_handler.h"
#include "feedback/shake_camera_controller.h"
#include "platform/camera/camera.h"
#include "platform/camera/virtual_camera.h"
#include "platform/object/game_object.h"
#include "platform/object/transform.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

AssetRef<ShakePreset> Preset(Target target, float duration = 1) {
    auto preset = std::make_shared<ShakePreset>();
    preset->target = target;
    preset->duration = duration;
    preset->amplitude = 2;
    preset->frequency = 3;
    return AssetRef<ShakePreset>(preset);
}

class ShakeTest : public EngineTest {
protected:
    void SetUp() override {
        holder = &scene().CreateGameObject("CameraHolder");
        shaker = &holder->AddComponent<ShakeCameraController>();
        engine.Frame();
    }
    GameObject* holder = nullptr;
    ShakeCameraController* shaker = nullptr;
};

TEST_F(ShakeTest, EventsLiveTheirDurationAndAddUpByTarget) {
    shaker->AddShakeEvent(Preset(Target::Position));
    shaker->AddShakeEvent(AssetRef<ShakePreset>());
    EXPECT_EQ(shaker->_shakeEvents.size(), 1u) << "a missing preset adds nothing";
    shaker->AddShakeEvent(Preset(Target::Rotation, 0.5f));
    engine.RunFrames(10);
    EXPECT_NE(holder->transform().localPosition(), Vector3(0)) << "position events move the node";
    EXPECT_NE(holder->transform().localEulerAngles(), Vector3(0)) << "rotation events turn it";
    // Starts at 10 for the frames already run above. The half-second rotation event runs out near
    // frame 25, and the queue empties with the one-second event near frame 50. The cap of 200 ends
    // the loop if an event never expires.
    int frames = 10;
    while (!shaker->_shakeEvents.empty() && frames < 200) {
        engine.Frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 50, 1) << "the one-second event is removed in the frame its time runs out";

    GameObject& crate = scene().CreateGameObject("Crate");
    // The queue is empty at this point, so only this event could move the common node.
    shaker->AddShakeEvent(Preset(Target::Position), &crate.transform());
    engine.RunFrames(10);
    EXPECT_EQ(holder->transform().localPosition(), Vector3(0))
        << "object events leave the common node at rest";
    EXPECT_NE(crate.transform().localPosition(), Vector3(0));
}

TEST_F(ShakeTest, LongShakeRunsUntilReleasedAndHoldsShortEvents) {
    GameObject& other = *holder;
    ShakeCameraController& longShaker = *shaker;
    // As a scene that sets these fields builds it.
    longShaker.EnabledShakeWhenHold = true;
    // A tenth of a second is five frames, so a shake still running after 100 frames cannot be
    // bound to this duration.
    longShaker._longShakePreset = Preset(Target::Position, 0.1f);
    longShaker._longShakeEvent = ShakeEvent(longShaker._longShakePreset, true);
    longShaker.AddShakeEvent(Preset(Target::Rotation, 0.2f));
    longShaker.ActivateLongShake();
    engine.RunFrames(100);
    EXPECT_EQ(longShaker._shakeEvents.size(), 1u) << "short events neither advance nor expire meanwhile";
    EXPECT_NE(other.transform().localPosition(), Vector3(0)) << "two seconds on, past its preset's duration";
    longShaker.DeactivateLongShake();
    // No frame runs after the release, so the release call itself has to put the node back.
    EXPECT_EQ(other.transform().localPosition(), Vector3(0));
    EXPECT_EQ(other.transform().localEulerAngles(), Vector3(0));
}

TEST_F(ShakeTest, BlendWatcherRaisesOnceTheNextCameraIsLive) {
    GameObject& cameraObject = scene().CreateGameObject("MainCamera");
    cameraObject.AddComponent<Camera>();
    cameraObject.AddComponent<CameraBrain>();
    auto& watcher = cameraObject.AddComponent<CameraBlendFinishedHandler>();
    VirtualCamera& live = scene().CreateGameObject("Live").AddComponent<VirtualCamera>();
    int raised = 0;
    ListenerToken token = CameraBlendFinishedHandler::OnBlendFinished().AddListener([&] { ++raised; });
    // Lets the brain take up the only virtual camera, so the switch below names one that is
    // already live.
    engine.Frame();
    watcher.SwitchCamera(&live);
    engine.Frame();
    EXPECT_EQ(raised, 1) << "already live: raised on the next frame";
    EXPECT_FALSE(watcher.enabled());
    engine.RunFrames(3);
    EXPECT_EQ(raised, 1);
    // The event is reached through the class, not the watcher, and the listener holds a local by
    // reference, so it must be removed before the test returns.
    CameraBlendFinishedHandler::OnBlendFinished().RemoveListener(token);
}

}  // namespace
