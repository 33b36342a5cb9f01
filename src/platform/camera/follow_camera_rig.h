// FollowCameraRig: a camera rig that follows a target's position after every Update (its object is
// the pivot a virtual camera can follow). With autoTargetPlayer it looks for the object tagged
// "Player" whenever it has no target (a replaced car is found again); FindAndTargetPlayer does it
// at once.
#pragma once

#include "platform/object/component.h"
#include "platform/object/object.h"

namespace platform {

class Transform;

class FollowCameraRig final : public Component {
public:
    static constexpr const char* PLAYER_TAG = "Player";

    Ref<Transform> Target;
    bool autoTargetPlayer = false;

    // Targets the first object tagged "Player"; false (target cleared) when there is none.
    bool FindAndTargetPlayer();
    void LateUpdate() override;
};

}  // namespace platform
