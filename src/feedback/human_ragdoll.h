// HumanRagdoll: switches a humanoid between animation and ragdoll physics. Built over the
// humanoid's animator, it collects the bones of the rig's bone map whose nodes carry both a
// physics body and a collider, and leaves them animated (bodies kinematic, colliders off).
// EnabledRagdoll hands the bones to physics and stops the animator; DisabledRagdoll gives them back
// to the animator. Bones whose objects are gone are skipped. Main thread only.
#pragma once

#include <vector>

#include "feedback/human_ragdoll_bone.h"
#include "platform/object/object.h"

namespace platform {
class Animator;
}

class HumanRagdoll {
public:
    explicit HumanRagdoll(platform::Animator& animator);

    void EnabledRagdoll();
    void DisabledRagdoll();
    static void EnabledRagdoll(platform::Animator* animator, const std::vector<HumanRagdollBone>& bones);
    static void DisabledRagdoll(platform::Animator* animator, const std::vector<HumanRagdollBone>& bones);

    const std::vector<HumanRagdollBone>& bones() const { return _ragdollBones; }

private:
    std::vector<HumanRagdollBone> _ragdollBones;
    platform::Ref<platform::Animator> _animator;
};
