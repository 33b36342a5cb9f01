/*
 * Hands a rig's bones back and forth by flipping three flags together: the animator's enabled
 * state, each collider's enabled state and each body's kinematic state. The constructor gathers
 * the bone list once, and the member overloads pass that list to the static ones, which also serve
 * a caller that holds an animator and bones of its own.
 */
#include "feedback/human_ragdoll.h"

#include "platform/anim/animator.h"
#include "platform/object/game_object.h"
#include "platform/object/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace {

// Ragdoll on: the animator stops and the bones fall under physics; off: the reverse.
void Switch(platform::Animator* animator, const std::vector<HumanRagdollBone>& bones, bool ragdoll) {
    if (animator) animator->SetEnabled(!ragdoll);
    for (const HumanRagdollBone& bone : bones) {
        if (platform::Collider* collider = bone.Collider.get()) collider->SetEnabled(ragdoll);
        if (platform::RigidBody* body = bone.Body.get()) body->isKinematic = !ragdoll;
    }
}

}  // namespace

HumanRagdoll::HumanRagdoll(platform::Animator& animator) : _animator(&animator) {
    using platform::HumanBodyBones;
    for (int id = 0; id < static_cast<int>(HumanBodyBones::LastBone); ++id) {
        const auto bone = static_cast<HumanBodyBones>(id);
        platform::Transform* node = animator.GetBoneTransform(bone);
        // Unmapped bones and nodes lacking either component are passed over, so a position in the
        // list is not a bone id; use the stored `Bone` for that.
        if (!node) continue;
        auto* body = node->gameObject().GetComponent<platform::RigidBody>();
        auto* collider = node->gameObject().GetComponent<platform::Collider>();
        if (!body || !collider) continue;
        // Same state as Switch with ragdoll off, except that the animator is left untouched.
        body->isKinematic = true;
        collider->SetEnabled(false);
        _ragdollBones.push_back({bone, body, collider});
    }
}

void HumanRagdoll::EnabledRagdoll() {
    EnabledRagdoll(_animator.get(), _ragdollBones);
}

void HumanRagdoll::DisabledRagdoll() {
    DisabledRagdoll(_animator.get(), _ragdollBones);
}

void HumanRagdoll::EnabledRagdoll(platform::Animator* animator, const std::vector<HumanRagdollBone>& bones) {
    Switch(animator, bones, true);
}

void HumanRagdoll::DisabledRagdoll(platform::Animator* animator, const std::vector<HumanRagdollBone>& bones) {
    Switch(animator, bones, false);
}
