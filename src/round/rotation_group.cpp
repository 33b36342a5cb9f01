/*
 * Turns the listed objects towards a common centre on request; Update clears NeedRotate before the
 * work, so setting it again asks for another pass.
 */
#include "round/rotation_group.h"

#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"

VANTOR_REGISTER_COMPONENT(RotationGroup) {
    type.Field("Objects", &RotationGroup::Objects);
    type.Field("NeedRotate", &RotationGroup::NeedRotate);
}

void RotationGroup::Update() {
    if (!NeedRotate) return;
    NeedRotate = false;
    const platform::Vector3 centre = transform().position();
    for (const auto& object : Objects) {
        if (platform::Transform* target = object.get()) target->LookAt(centre);
    }
}
