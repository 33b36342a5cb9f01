// VantorsGameManager: the round's scene singleton for cameras and looks. It owns the level camera
// (a virtual camera whose follow and look-at targets the player's car sets when it is reset, and a
// follow rig that can find the player-tagged object), the main camera's post-processing states
// ("postProcessIdle", "postProcessFail"), the full-screen countdown overlay of a cycle's critical
// stage, and the bot nicknames: the lines of the NicknamesText resource, read once before the
// first frame (split at every line feed, in file order; empty lines are empty names, carriage
// returns stay). The zone controller shuffles Nicknames in place at every level start.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "core/generic_mb_singletone.h"
#include "core/level_links.h"
#include "platform/object/object.h"

namespace platform {
class Animator;
class FollowCameraRig;
class GameObject;
class Transform;
class VirtualCamera;
}  // namespace platform

class VantorsGameManager : public GenericMBSingletone<VantorsGameManager>, public RoundCamerasLink {
public:
    static constexpr const char* POST_PROCESS_IDLE = "postProcessIdle";
    static constexpr const char* POST_PROCESS_FAIL = "postProcessFail";

    platform::Ref<platform::FollowCameraRig> PlayerCameraFollower;
    // The level camera.
    platform::Ref<platform::VirtualCamera> VCam;
    // Drives the main camera's post-processing looks.
    platform::Ref<platform::Animator> MainCamAnimator;
    // The overlay of the critical stage.
    platform::Ref<platform::GameObject> CountDownScreen;
    // Resource path of the nickname text, one name per line.
    std::string NicknamesText = "text/nicknames.txt";
    std::vector<std::string> Nicknames;

    // Post-processing back to idle; overlay hidden.
    void ResetCams();
    void ShowCountdownPostProcess();
    void HideCountdownPostProcess();
    // Overlay hidden; the fail look.
    void Fail();
    void EnableFollow(platform::Transform* follow) override;
    void EnableLook(platform::Transform* look) override;
    // The rig finds and targets the player-tagged object; the level camera looks at it.
    void EnableFollow();
    // The level camera looks at nothing; the rig stops targeting the player by itself.
    void DisableFollow();
    // The level camera jumps to its targets on its next pose (the player's car was put back).
    void CutLevelCamera() override;

    // Nicknames from a text: split at every line feed.
    static std::vector<std::string> SplitNicknames(const std::string& text);

protected:
    void OnAwake() override;
};
