/*
 * Ties colliders to their scene's physics world and turns their fields into shape descriptions.
 * Enabling registers a collider and disabling unregisters it through its record, while Describe
 * copies the current field values on each call. The registrations at the end list those fields by
 * name for data to fill.
 */
#include "platform/physics/collider.h"

#include "platform/object/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_records.h"
#include "platform/reflect/registry.h"

namespace platform {

RigidBody* Collider::attachedRigidbody() const {
    return physics_detail::FindOwningBody(*this);
}

void Collider::OnEnable() {
    physics_detail::RegisterCollider(gameObject().scene().System<PhysicsWorld>().state(), *this);
}

void Collider::OnDisable() {
    // A null record means there is nothing to unregister, so the call does nothing.
    if (_record) physics_detail::UnregisterCollider(*_record);
}

ShapeDescription BoxCollider::Describe() const {
    // Members left out keep their defaults, so descriptions of two boxes compare equal exactly
    // when center and size match.
    return {.kind = ShapeDescription::Kind::Box, .center = center, .size = size};
}

ShapeDescription SphereCollider::Describe() const {
    return {.kind = ShapeDescription::Kind::Sphere, .center = center, .radius = radius};
}

ShapeDescription CapsuleCollider::Describe() const {
    return {.kind = ShapeDescription::Kind::Capsule,
            .center = center,
            .radius = radius,
            .height = height,
            .direction = direction};
}

}  // namespace platform

VANTOR_REGISTER_COMPONENT(platform::Collider) {
    type.Field("isTrigger", &platform::Collider::isTrigger);
}

VANTOR_REGISTER_COMPONENT(platform::BoxCollider) {
    // Names the base so that a field search can go on to isTrigger, which only Collider lists.
    type.Base<platform::Collider>();
    type.Field("center", &platform::BoxCollider::center);
    type.Field("size", &platform::BoxCollider::size);
}

VANTOR_REGISTER_COMPONENT(platform::SphereCollider) {
    type.Base<platform::Collider>();
    type.Field("center", &platform::SphereCollider::center);
    type.Field("radius", &platform::SphereCollider::radius);
}

VANTOR_REGISTER_COMPONENT(platform::CapsuleCollider) {
    type.Base<platform::Collider>();
    type.Field("center", &platform::CapsuleCollider::center);
    type.Field("radius", &platform::CapsuleCollider::radius);
    type.Field("height", &platform::CapsuleCollider::height);
    type.Field("direction", &platform::CapsuleCollider::direction);
}
