/*
 * Points the level camera, plays the main camera's animator states, toggles the countdown overlay,
 * and loads the bot nicknames when the object awakes. Scene objects are reached through
 * references, and a step whose reference yields null is skipped, so a partly wired scene still
 * runs the remaining steps. Camera targets are set through the EnableFollow overload that takes a
 * transform and through EnableLook; the overload without arguments lets the rig pick the target
 * first.
 */
#include "round/vantors_game_manager.h"

#include "platform/anim/animator.h"
#include "platform/camera/follow_camera_rig.h"
#include "platform/camera/virtual_camera.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/resources/resources.h"

using platform::Transform;

VANTOR_REGISTER_COMPONENT(VantorsGameManager) {
    type.Field("PlayerCameraFollower", &VantorsGameManager::PlayerCameraFollower);
    type.Field("VCam", &VantorsGameManager::VCam);
    type.Field("MainCamAnimator", &VantorsGameManager::MainCamAnimator);
    type.Field("CountDownScreen", &VantorsGameManager::CountDownScreen);
    type.Field("NicknamesText", &VantorsGameManager::NicknamesText);
    type.Field("Nicknames", &VantorsGameManager::Nicknames);
    type.Method("ResetCams", &VantorsGameManager::ResetCams);
    type.Method("ShowCountdownPostProcess", &VantorsGameManager::ShowCountdownPostProcess);
    type.Method("HideCountdownPostProcess", &VantorsGameManager::HideCountdownPostProcess);
    type.Method("Fail", &VantorsGameManager::Fail);
    // EnableFollow has two overloads, so the cast is needed to select the one without parameters;
    // a plain member pointer would be ambiguous here.
    type.Method("EnableFollow",
                static_cast<void (VantorsGameManager::*)()>(&VantorsGameManager::EnableFollow));
    type.Method("DisableFollow", &VantorsGameManager::DisableFollow);
}

void VantorsGameManager::OnAwake() {
    // With an empty path, as with a failed load below, Nicknames keeps the value it already had,
    // for instance one set through its registered field.
    if (NicknamesText.empty()) return;
    std::optional<std::string> text = platform::Resources::LoadText(NicknamesText);
    if (!text) {
        platform::Debug::LogError("VantorsGameManager: no nickname text at '" + NicknamesText + "'");
        return;
    }
    Nicknames = SplitNicknames(*text);
}

// The result is never empty: a text without a line feed gives one name, and an empty text gives
// one empty name. "Ann\nBob\n" gives "Ann", "Bob" and "", because the piece after the last line
// feed counts too.
std::vector<std::string> VantorsGameManager::SplitNicknames(const std::string& text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            names.push_back(text.substr(start));
            return names;
        }
        names.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

void VantorsGameManager::ResetCams() {
    if (platform::Animator* animator = MainCamAnimator.get()) animator->Play(POST_PROCESS_IDLE);
    HideCountdownPostProcess();
}

void VantorsGameManager::ShowCountdownPostProcess() {
    if (platform::GameObject* screen = CountDownScreen.get()) screen->SetActive(true);
}

void VantorsGameManager::HideCountdownPostProcess() {
    if (platform::GameObject* screen = CountDownScreen.get()) screen->SetActive(false);
}

void VantorsGameManager::Fail() {
    HideCountdownPostProcess();
    if (platform::Animator* animator = MainCamAnimator.get()) animator->Play(POST_PROCESS_FAIL);
}

void VantorsGameManager::EnableFollow(Transform* follow) {
    if (platform::VirtualCamera* camera = VCam.get()) camera->Follow = follow;
}

void VantorsGameManager::EnableLook(Transform* look) {
    if (platform::VirtualCamera* camera = VCam.get()) camera->LookAt = look;
}

void VantorsGameManager::EnableFollow() {
    platform::FollowCameraRig* rig = PlayerCameraFollower.get();
    if (!rig) return;
    // Must run before Target is read, since the look-at target is whatever the rig holds after its
    // search.
    rig->FindAndTargetPlayer();
    EnableLook(rig->Target.get());
}

void VantorsGameManager::CutLevelCamera() {
    if (platform::VirtualCamera* camera = VCam.get()) camera->Cut();
}

void VantorsGameManager::DisableFollow() {
    EnableLook(nullptr);
    if (platform::FollowCameraRig* rig = PlayerCameraFollower.get()) rig->autoTargetPlayer = false;
}
