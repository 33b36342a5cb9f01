/*
 * Moves the camera first and turns it second, so the view direction is taken from the position
 * just set; either target may be missing.
 */
#include "round/drift_camera.h"

#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/time/time.h"

VANTOR_REGISTER_COMPONENT(DriftCamera) {
    type.Field("LookAtTarget", &DriftCamera::LookAtTarget);
    type.Field("PositionTarget", &DriftCamera::PositionTarget);
    type.Field("damping", &DriftCamera::damping);
}

void DriftCamera::LateUpdate() {
    platform::Transform& own = transform();
    if (platform::Transform* follow = PositionTarget.get()) {
        const platform::Vector3 target = follow->position();
        // SmoothDamp keeps its speed in _velocity from one frame to the next; a damping of 0 or
        // less bypasses it and copies the target position.
        own.SetPosition(damping > 0 ? platform::math::SmoothDamp(own.position(), target, _velocity, damping,
                                                                 platform::Time::deltaTime())
                                    : target);
    }
    if (platform::Transform* look = LookAtTarget.get()) own.LookAt(look->position());
}
