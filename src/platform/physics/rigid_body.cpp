/*
 * Gives game code one view of a body that may or may not exist in Bullet yet. Enabling only
 * registers the component, and the Bullet body is built later by the world. Velocity reads and
 * writes go straight to that body once it is built and to _pending before then. Forces and pose
 * moves go to _pending in either case and wait for the next fixed step.
 */
#include "platform/physics/rigid_body.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/object/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_records.h"
#include "platform/reflect/registry.h"

namespace platform {
namespace {

using physics_detail::FromBullet;
using physics_detail::ToBullet;

// The Bullet body once it is built.
btRigidBody* BuiltBody(physics_detail::BodyRecord* record) {
    // Null covers a component with no record, a record still waiting to be built and one already
    // removed. Callers then fall back to _pending or do nothing.
    return record && record->body && !record->removed ? record->body.get() : nullptr;
}

}  // namespace

void RigidBody::OnEnable() {
    physics_detail::RegisterBody(gameObject().scene().System<PhysicsWorld>().state(), *this);
}

void RigidBody::OnDisable() {
    if (_record) physics_detail::UnregisterBody(*_record);
}

Vector3 RigidBody::velocity() const {
    if (const btRigidBody* body = BuiltBody(_record)) return FromBullet(body->getLinearVelocity());
    return _pending.velocity;
}

void RigidBody::SetVelocity(const Vector3& value) {
    if (btRigidBody* body = BuiltBody(_record)) {
        body->setLinearVelocity(ToBullet<btVector3>(value));
        // A sleeping body is not integrated, so without this the new velocity would not move it.
        body->activate(true);
        return;
    }
    _pending.velocity = value;
    // The flag tells a velocity deliberately set to zero from one that was never written.
    _pending.hasVelocity = true;
}

Vector3 RigidBody::angularVelocity() const {
    if (const btRigidBody* body = BuiltBody(_record)) return FromBullet(body->getAngularVelocity());
    return _pending.angularVelocity;
}

void RigidBody::SetAngularVelocity(const Vector3& value) {
    if (btRigidBody* body = BuiltBody(_record)) {
        body->setAngularVelocity(ToBullet<btVector3>(value));
        body->activate(true);
        return;
    }
    _pending.angularVelocity = value;
    _pending.hasAngularVelocity = true;
}

Vector3 RigidBody::worldCenterOfMass() const {
    if (const btRigidBody* body = BuiltBody(_record)) return FromBullet(body->getCenterOfMassPosition());
    // Scale is left out on purpose: a centre of (0, 1, 0) on an unrotated object scaled by 2 lies
    // 1 unit above its position, not 2.
    return transform().position() + transform().rotation() * centerOfMass;
}

Vector3 RigidBody::GetPointVelocity(const Vector3& worldPoint) const {
    if (const btRigidBody* body = BuiltBody(_record)) {
        // Despite its name, Bullet's call takes an offset from the centre of mass in world axes,
        // so the point is only shifted, not rotated.
        return FromBullet(
            body->getVelocityInLocalPoint(ToBullet<btVector3>(worldPoint) - body->getCenterOfMassPosition()));
    }
    // Linear velocity plus spin cross arm: velocity (1, 0, 0), spin (0, 2, 0) and a point 3 units
    // along z from the centre give (1, 0, 0) + (6, 0, 0) = (7, 0, 0).
    return _pending.velocity + glm::cross(_pending.angularVelocity, worldPoint - worldCenterOfMass());
}

void RigidBody::AddForce(const Vector3& force, ForceMode mode) {
    // Each mode has its own sum because mass and step length enter each one differently, and both
    // are applied only at the step.
    switch (mode) {
        case ForceMode::Force:
            _pending.force += force;
            break;
        case ForceMode::Acceleration:
            _pending.acceleration += force;
            break;
        case ForceMode::Impulse:
            _pending.impulse += force;
            break;
        case ForceMode::VelocityChange:
            _pending.velocityChange += force;
            break;
    }
    _pending.hasForces = true;
}

void RigidBody::AddRelativeForce(const Vector3& localForce, ForceMode mode) {
    // Uses the rotation at the time of the call; turning the object before the step does not
    // redirect the force.
    AddForce(transform().rotation() * localForce, mode);
}

void RigidBody::AddTorque(const Vector3& torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            _pending.torque += torque;
            break;
        case ForceMode::Acceleration:
            _pending.angularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            _pending.angularImpulse += torque;
            break;
        case ForceMode::VelocityChange:
            _pending.angularVelocityChange += torque;
            break;
    }
    _pending.hasForces = true;
}

void RigidBody::AddRelativeTorque(const Vector3& localTorque, ForceMode mode) {
    AddTorque(transform().rotation() * localTorque, mode);
}

void RigidBody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    // This adds the linear part and sets hasForces, so the switch below has only the turning part
    // left to add.
    AddForce(force, mode);
    const Vector3 arm = worldPoint - worldCenterOfMass();
    // The mass-independent modes turn into the impulse or force that gives the same linear change.
    switch (mode) {
        case ForceMode::Force:
            _pending.torque += glm::cross(arm, force);
            break;
        case ForceMode::Acceleration:
            // Goes into torque, not angularAcceleration, so the body's inertia still resists it.
            // With mass 2, an acceleration of (0, 0, 3) at arm (1, 0, 0) acts as force (0, 0, 6)
            // and adds torque (0, -6, 0).
            _pending.torque += glm::cross(arm, force * mass);
            break;
        case ForceMode::Impulse:
            _pending.angularImpulse += glm::cross(arm, force);
            break;
        case ForceMode::VelocityChange:
            _pending.angularImpulse += glm::cross(arm, force * mass);
            break;
    }
}

void RigidBody::MovePosition(const Vector3& position) {
    // Unlike forces, moves do not add up: the last call before the step wins.
    _pending.movePosition = position;
    _pending.hasMovePosition = true;
}

void RigidBody::MoveRotation(const Quaternion& rotation) {
    _pending.moveRotation = glm::normalize(rotation);
    _pending.hasMoveRotation = true;
}

void RigidBody::ResetCenterOfMass() {
    automaticCenterOfMass = true;
    if (_record) {
        // The centre is not recomputed here, so centerOfMass keeps its old value until the world
        // handles the dirty record. With no record, only the mode flag above changes.
        _record->massDirty = true;
        _record->world->buildPending = true;
    }
}

bool RigidBody::IsSleeping() const {
    const btRigidBody* body = BuiltBody(_record);
    // A body that Bullet merely considers ready for sleep still counts as awake, and one not yet
    // built is never asleep.
    return body && body->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::WakeUp() {
    if (btRigidBody* body = BuiltBody(_record)) body->activate(true);
}

void RigidBody::Sleep() {
    btRigidBody* body = BuiltBody(_record);
    if (!body || isKinematic) return;
    // Velocities are cleared first so that the body starts from rest when woken instead of
    // resuming its old motion.
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setActivationState(ISLAND_SLEEPING);
}

}  // namespace platform

// Only the tuning fields are exposed by name; the record pointer and pending inputs are runtime
// state and stay out.
VANTOR_REGISTER_COMPONENT(platform::RigidBody) {
    type.Field("mass", &platform::RigidBody::mass);
    type.Field("drag", &platform::RigidBody::drag);
    type.Field("angularDrag", &platform::RigidBody::angularDrag);
    type.Field("useGravity", &platform::RigidBody::useGravity);
    type.Field("isKinematic", &platform::RigidBody::isKinematic);
    type.Field("maxAngularVelocity", &platform::RigidBody::maxAngularVelocity);
    type.Field("centerOfMass", &platform::RigidBody::centerOfMass);
    type.Field("automaticCenterOfMass", &platform::RigidBody::automaticCenterOfMass);
}
