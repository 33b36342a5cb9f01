/*
 * Pushes a bot's body along this volume's forward axis when one of its colliders enters the
 * trigger.
 */
#include "vehicles/car_impulse_data.h"

#include "platform/object/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/reflect/registry.h"
#include "vehicles/vantor_controller.h"

VANTOR_REGISTER_COMPONENT(CarImpulseData) {
    type.Field("Force", &CarImpulseData::Force);
}

void CarImpulseData::OnTriggerEnter(platform::Collider& other) {
    AddForceToCollider(other);
}

void CarImpulseData::AddForceToCollider(platform::Collider& other) {
    auto* bot = other.gameObject().GetComponentInParent<VantorController>();
    // A collider with no bot above it and a bot without a body both give null and are skipped.
    platform::RigidBody* target = bot ? bot->body() : nullptr;
    if (target) target->AddForce(transform().forward() * Force, platform::ForceMode::VelocityChange);
}
