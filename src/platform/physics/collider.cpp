/*
 * Connects collider components to the physics world and turns their fields into plain shape
 * descriptions. Enabling registers a collider with the PhysicsWorld of its own scene, and
 * disabling takes it out again through its record pointer. Describe only reads the current fields,
 * so it can be called again at any time to see whether they changed.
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

// _record starts null, so a collider that never got a record skips the call.
void Collider::OnDisable() {
    if (_record) physics_detail::UnregisterCollider(*_record);
}

// Writes only what a box uses. The rest keeps its defaults, so comparing two descriptions with ==
// is not upset by unrelated fields.
ShapeDescription BoxCollider::Describe() const {
    ShapeDescription description;
    description.kind = ShapeDescription::Kind::Box;
    description.center = center;
    description.size = size;
    return description;
}

ShapeDescription SphereCollider::Describe() const {
    ShapeDescription description;
    description.kind = ShapeDescription::Kind::Sphere;
    description.center = center;
    description.radius = radius;
    return description;
}

// Height includes both caps: the defaults, height 2.0 and radius 0.5, leave a straight part of
// 1.0. The direction is passed on without a range check.
ShapeDescription CapsuleCollider::Describe() const {
    ShapeDescription description;
    description.kind = ShapeDescription::Kind::Capsule;
    description.center = center;
    description.radius = radius;
    description.height = height;
    description.direction = direction;
    return description;
}

}  // namespace platform

VANTOR_REGISTER_COMPONENT(platform::Collider) {
    type.Field("isTrigger", &platform::Collider::isTrigger);
}

VANTOR_REGISTER_COMPONENT(platform::BoxCollider) {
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
