// HumanRagdollBone: one bone of a ragdoll: the rig's bone identifier and the physics body and
// collider on the node that plays it.
#pragma once

#include "platform/anim/human_bones.h"
#include "platform/object/object.h"

namespace platform {
class Collider;
class RigidBody;
}  // namespace platform

struct HumanRagdollBone {
    platform::HumanBodyBones Bone = platform::HumanBodyBones::Hips;
    platform::Ref<platform::RigidBody> Body;
    platform::Ref<platform::Collider> Collider;
};
