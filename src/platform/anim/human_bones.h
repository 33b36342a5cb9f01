// Humanoid bones: the identifiers of a humanoid animation rig's bones, and one entry of a rig's
// bone map (which node of the object tree plays that bone). LastBone ends the enumeration and
// names no bone.
#pragma once

#include "platform/object/object.h"

namespace platform {

class Transform;

enum class HumanBodyBones {
    Hips = 0,
    LeftUpperLeg,
    RightUpperLeg,
    LeftLowerLeg,
    RightLowerLeg,
    LeftFoot,
    RightFoot,
    Spine,
    Chest,
    UpperChest,
    Neck,
    Head,
    LeftShoulder,
    RightShoulder,
    LeftUpperArm,
    RightUpperArm,
    LeftLowerArm,
    RightLowerArm,
    LeftHand,
    RightHand,
    LeftToes,
    RightToes,
    Jaw,
    LastBone,
};

struct HumanBone {
    HumanBodyBones bone = HumanBodyBones::Hips;
    Ref<Transform> node;
};

}  // namespace platform
