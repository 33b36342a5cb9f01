// The countdown marker template (shown, critical, hidden; effects by membership; facing the
// camera) and the round's cameras and looks (nicknames, post-processing states, the overlay, the
// level camera's targets).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/camera/follow_camera_rig.h"
#include "platform/camera/post_process_volume.h"
#include "platform/camera/virtual_camera.h"
#include "platform/object/game_object.h"
#include "platform/reflect/json_codec.h"
#include "platform/reflect/template.h"
#include "platform/ui/text_mesh_3d.h"
#include "round/countdown_data.h"
#include "round/vantors_game_manager.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// Checks the countdown marker and the round's camera and look controls by calling them directly,
// with no round running. MarkerTest instantiates the marker prefab and drives its CountdownData,
// reading active objects and animator states straight after each call. RoundCamerasTest builds a
// small scene by hand around a VantorsGameManager, then reads the effect of its calls on the
// post-process result, the overlay, the virtual camera and the follow rig. Marker changes are
// expected at once, while the fades and the rig need engine frames before they can be read.
class MarkerTest : public EngineTest {
protected:
    void SetUp() override {
        GameObject* created = Instantiate(Template::Load("prefabs/countdown_marker").get());
        ASSERT_NE(created, nullptr);
        marker = created->GetComponent<CountdownData>();
        ASSERT_NE(marker, nullptr);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests may dereference
        // these references without checking them again.
        ASSERT_TRUE(marker->Proxy && marker->FailFX && marker->OkFX && marker->TextCountdown);
        ASSERT_TRUE(marker->CountdownAnimator);
    }
    bool Shown(const Ref<GameObject>& object) const { return object->activeSelf(); }
    CountdownData* marker = nullptr;
};

// The flag passed to ShowCountdown and CriticalCountdown picks the effect: true turns FailFX on
// and OkFX off, false does the reverse.
TEST_F(MarkerTest, ShowCriticalAndHideFollowTheStages) {
    EXPECT_FALSE(Shown(marker->Proxy));
    marker->ShowCountdown(true);
    EXPECT_TRUE(Shown(marker->Proxy));
    EXPECT_TRUE(Shown(marker->FailFX));
    EXPECT_FALSE(Shown(marker->OkFX));
    EXPECT_TRUE(marker->CountdownAnimator->enabled());
    engine.RunFrames(10);
    marker->CriticalCountdown(false);
    EXPECT_TRUE(marker->CountdownAnimator->GetCurrentAnimatorStateInfo(0).IsName("critical"));
    EXPECT_FALSE(Shown(marker->FailFX));
    EXPECT_TRUE(Shown(marker->OkFX));
    marker->ShowCountdown(false);
    // Read without running a frame, so the jump from the critical state back to the start of the
    // countdown has to happen inside ShowCountdown itself.
    const AnimatorStateInfo restarted = marker->CountdownAnimator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(restarted.IsName("countdown")) << "showing again starts the countdown from its beginning";
    EXPECT_NEAR(restarted.normalizedTime, 0, 1e-4f);
    marker->HideCountdown();
    EXPECT_FALSE(Shown(marker->Proxy));
    EXPECT_FALSE(Shown(marker->FailFX));
    EXPECT_FALSE(Shown(marker->OkFX));
    EXPECT_FALSE(marker->CountdownAnimator->enabled());
}

// ShowCountdown is not called first, so this covers a marker still in the hidden state it is
// created in: the stage is recorded but Proxy stays off.
TEST_F(MarkerTest, CriticalOnAHiddenMarkerSwitchesEffectsAndStateButStaysHidden) {
    marker->CriticalCountdown(true);
    EXPECT_FALSE(Shown(marker->Proxy));
    EXPECT_TRUE(Shown(marker->FailFX));
    EXPECT_TRUE(marker->CountdownAnimator->GetCurrentAnimatorStateInfo(0).IsName("critical"));
}

// Leaving the zone shows FailFX and entering it shows OkFX. Neither call may turn Proxy on,
// because visibility belongs to ShowCountdown and HideCountdown.
TEST_F(MarkerTest, MembershipSwitchesTheEffectsWhetherOrNotTheBodyIsShown) {
    marker->SafeZoneExit();
    EXPECT_TRUE(Shown(marker->FailFX));
    EXPECT_FALSE(Shown(marker->OkFX));
    marker->SafeZoneEnter();
    EXPECT_FALSE(Shown(marker->FailFX));
    EXPECT_TRUE(Shown(marker->OkFX));
    EXPECT_FALSE(Shown(marker->Proxy));
    marker->SetText("Rusty");
    EXPECT_EQ(marker->TextCountdown->text, "Rusty");
}

TEST_F(MarkerTest, FacesLikeTheCameraWhateverTheCarDoes) {
    GameObject& car = scene().CreateGameObject("Car");
    // The parent is yawed and rolled so that a marker which merely kept its local rotation would
    // fail the comparison below.
    car.transform().SetRotation(math::Euler(0, 140, 25));
    marker->transform().SetParent(&car.transform(), false);
    GameObject& camera = scene().CreateGameObject("Camera");
    camera.transform().SetPositionAndRotation({5, 12, -9}, math::Euler(35, -20, 0));
    marker->UpdateLookAt(camera.transform());
    const Vector3 forward = marker->transform().forward();
    const Vector3 up = marker->transform().up();
    // A dot product of 1 between unit vectors means the same direction. Checking forward and up
    // together pins the whole rotation, roll included: the marker copies the camera's orientation
    // rather than pointing at its position.
    EXPECT_NEAR(glm::dot(forward, camera.transform().forward()), 1, 1e-4f);
    EXPECT_NEAR(glm::dot(up, camera.transform().up()), 1, 1e-4f);
}

// A main camera with a colourless child look, an overlay, a virtual camera and a follow rig, all
// wired to one manager. The manager's object stays inactive until its fields are set, so its
// start-up sees them filled in.
class RoundCamerasTest : public EngineTest {
protected:
    void SetUp() override {
        GameObject& mainCamera = scene().CreateGameObject("MainCamera");
        failLook =
            &scene().CreateGameObject("FailLook", &mainCamera.transform()).AddComponent<PostProcessVolume>();
        // With no weight the look has no influence, so its saturation of 0 shows in the evaluated
        // result only once the weight has been raised.
        failLook->weight = 0;
        failLook->look.saturation = 0;
        auto& animator = mainCamera.AddComponent<Animator>();
        animator.controller = LoadAsset<AnimatorController>("anim/post_process");
        overlay = &scene().CreateGameObject("CountDownScreen");
        overlay->AddComponent<PostProcessVolume>();
        GameObject& managerObject = scene().CreateGameObject("VantorsGameManager");
        managerObject.SetActive(false);
        manager = &managerObject.AddComponent<VantorsGameManager>();
        manager->NicknamesText = "";
        manager->MainCamAnimator = &animator;
        manager->CountDownScreen = overlay;
        vcam = &scene().CreateGameObject("VCam").AddComponent<VirtualCamera>();
        manager->VCam = vcam;
        rig = &scene().CreateGameObject("Rig").AddComponent<FollowCameraRig>();
        manager->PlayerCameraFollower = rig;
        managerObject.SetActive(true);
        root = &mainCamera.transform();
    }
    PostProcessVolume* failLook = nullptr;
    GameObject* overlay = nullptr;
    VantorsGameManager* manager = nullptr;
    VirtualCamera* vcam = nullptr;
    FollowCameraRig* rig = nullptr;
    Transform* root = nullptr;
};

// Four line feeds give five names: the empty third name lies between two consecutive feeds, and
// the empty last one follows the final feed. The carriage return stays part of "Bolt".
TEST_F(RoundCamerasTest, NicknamesSplitAtEveryLineFeedKeepingEmptyNamesAndCarriageReturns) {
    EXPECT_EQ(VantorsGameManager::SplitNicknames("Ace\nBolt\r\n\nDash\n"),
              (std::vector<std::string>{"Ace", "Bolt\r", "", "Dash", ""}));
    EXPECT_EQ(VantorsGameManager::SplitNicknames(""), (std::vector<std::string>{""}));
}

TEST_F(RoundCamerasTest, FailFadesToTheFailLookAndResetCamsReturnsToIdle) {
    manager->ShowCountdownPostProcess();
    EXPECT_TRUE(overlay->activeSelf());
    manager->Fail();
    EXPECT_FALSE(overlay->activeSelf());
    // The fail look fades in, so the saturation is read only after 60 frames. The return to idle
    // further down is allowed a single frame.
    engine.RunFrames(60);
    EXPECT_TRUE(manager->MainCamAnimator->GetCurrentAnimatorStateInfo(0).IsName("postProcessFail"));
    EXPECT_NEAR(PostProcessStack::Evaluate(*root).saturation, 0, 1e-3f)
        << "the fail look takes the colour out";
    // Fail has already hidden the overlay, so it is shown again here; otherwise the last check
    // would pass even if ResetCams left the overlay alone.
    manager->ShowCountdownPostProcess();
    manager->ResetCams();
    engine.Frame();
    EXPECT_TRUE(manager->MainCamAnimator->GetCurrentAnimatorStateInfo(0).IsName("postProcessIdle"));
    EXPECT_NEAR(PostProcessStack::Evaluate(*root).saturation, 1, 1e-3f);
    EXPECT_FALSE(overlay->activeSelf());
}

TEST_F(RoundCamerasTest, TheLevelCameraTakesTargetsAndTheRigFindsThePlayer) {
    GameObject& player = scene().CreateGameObject("PlayerCar");
    player.tag = "Player";
    player.transform().SetPosition({4, 0, 9});
    GameObject& follow = scene().CreateGameObject("Follow");
    manager->EnableFollow(&follow.transform());
    manager->EnableLook(&player.transform());
    EXPECT_EQ(vcam->Follow.get(), &follow.transform());
    EXPECT_EQ(vcam->LookAt.get(), &player.transform());
    // Called without a target, EnableFollow acts on the rig instead of changing the virtual
    // camera's target, and the rig ends up on the object tagged Player.
    manager->EnableFollow();
    EXPECT_EQ(rig->Target.get(), &player.transform());
    engine.Frame();
    EXPECT_EQ(rig->transform().position(), Vector3(4, 0, 9));
    // Set by hand so that DisableFollow has a true value to clear, whatever EnableFollow left in
    // it.
    rig->autoTargetPlayer = true;
    manager->DisableFollow();
    EXPECT_EQ(vcam->LookAt.get(), nullptr);
    EXPECT_FALSE(rig->autoTargetPlayer);
}

}  // namespace
