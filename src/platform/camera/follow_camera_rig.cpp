/*
 * Copies the target's position onto the rig's own transform, leaving its rotation alone, after an
 * optional search for the player.
 */
#include "platform/camera/follow_camera_rig.h"

#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"

namespace platform {

VANTOR_REGISTER_COMPONENT(FollowCameraRig) {
    type.Field("Target", &FollowCameraRig::Target);
    type.Field("autoTargetPlayer", &FollowCameraRig::autoTargetPlayer);
}

bool FollowCameraRig::FindAndTargetPlayer() {
    GameObject* player = GameObject::FindWithTag(PLAYER_TAG);
    Target = player ? &player->transform() : nullptr;
    return player != nullptr;
}

void FollowCameraRig::LateUpdate() {
    if (!Target && autoTargetPlayer) FindAndTargetPlayer();
    // Target is read again after the search, so a player found this frame is followed at once.
    if (Transform* target = Target.get()) transform().SetPosition(target->position());
}

}  // namespace platform
