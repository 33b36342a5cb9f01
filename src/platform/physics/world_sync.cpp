// Both directions of the transform and body sync, field changes picked up from the components, and
// the forces accumulated by RigidBody::Add*.
#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/object/game_object.h"
#include "platform/object/scene.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_records.h"
#include "platform/physics/world_shapes.h"

namespace platform::physics_detail {
namespace {

// Below this a recomputed child pose counts as unchanged (float noise from the parent's move).
constexpr float kPoseTolerance = 1e-5f;

// Bullet shrinks velocity by (1 - d)^dt; this d matches 1 / (1 + drag · dt) per step.
float BulletDamping(float drag, float deltaTime) {
    // Written as a negated comparison so that NaN, like zero and negative drag, gives no damping.
    if (!(drag > 0.0f)) return 0.0f;
    const float perStep = 1.0f / (1.0f + drag * deltaTime);
    // Drag 1 with a step of 0.02 gives perStep 0.9804 and a damping of about 0.63; Bullet then
    // raises 0.37 to the power 0.02 and gets 0.9804 back. The step must be positive, because its
    // inverse is the exponent.
    return std::clamp(1.0f - std::pow(perStep, 1.0f / deltaTime), 0.0f, 1.0f);
}

bool PoseChanged(const Vector3& positionA, const Quaternion& rotationA, const Vector3& positionB,
                 const Quaternion& rotationB) {
    // A quaternion and its negation are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    return glm::length(positionA - positionB) > kPoseTolerance ||
           1.0f - std::abs(glm::dot(rotationA, rotationB)) > kPoseTolerance;
}

// A component whose object moved to another scene (DontDestroyOnLoad) moves to that scene's world.
template <class Owner, class Record>
bool MoveToOwnScene(WorldState& state, Owner& component, Record& record, void (*unregister)(Record&),
                    void (*registerIn)(WorldState&, Owner&)) {
    Scene& scene = component.gameObject().scene();
    // False means the component is still in this world. After true the caller must stop, since the
    // record has been unregistered and the component now belongs to the other world.
    if (&scene == &state.scene) return false;
    unregister(record);
    registerIn(scene.System<PhysicsWorld>().state(), component);
    return true;
}

void DetectColliderChange(WorldState& state, ColliderRecord& record) {
    Collider& collider = *record.component;
    if (MoveToOwnScene(state, collider, record, &UnregisterCollider, &RegisterCollider)) return;
    const int layer = std::clamp(collider.gameObject().layer, 0, 31);
    const bool trigger = collider.isTrigger && !record.wheel;
    // A new layer, trigger state or parent can change which body the collider belongs to or how it
    // collides, so it is left to the pending build. Only a trigger change also asks for a new
    // shape, because it decides between hull and triangles for a mesh on a body.
    if (layer != record.layer || trigger != record.trigger ||
        collider.transform().parent() != record.parent) {
        record.placementDirty = true;
        record.shapeDirty = record.shapeDirty || trigger != record.trigger;
        if (record.owner) record.owner->structureDirty = true;
        state.buildPending = true;
        return;
    }
    if (record.wheel) return;
    const std::uint32_t count = collider.transform().changeCount();
    const ShapeDescription description = collider.Describe();
    const bool moved = count != record.transformCount;
    // Scale is read only when the transform's change count moved, which spares the lookup for
    // colliders at rest.
    const bool reshaped =
        description != record.applied || (moved && AbsoluteScale(collider) != record.appliedScale);
    if (!reshaped && !moved) return;
    // A successful resize has already stored the new description, scale and volume, so only the
    // pose and mass remain to be handled below.
    if (reshaped && !ResizeShape(record, description, AbsoluteScale(collider))) {
        record.shapeDirty = true;
        state.buildPending = true;
        return;
    }
    if (record.standalone()) {
        UpdateStandalonePose(state, record);
        return;
    }
    // Taken over even if the local pose proves unchanged, so the same transform change is not
    // examined again next time.
    record.transformCount = count;
    Vector3 position;
    Quaternion rotation;
    ComputeLocalPose(record, position, rotation);
    // When a parent carries the collider along, the count changes but the pose relative to the
    // body does not, and no rebuild is needed. A reshaped collider always passes, because its
    // volume and extent affect the owner's mass properties.
    if (reshaped || PoseChanged(position, rotation, record.localPosition, record.localRotation)) {
        record.localPosition = position;
        record.localRotation = rotation;
        record.owner->massDirty = true;
        state.buildPending = true;
    }
}

void DetectBodyChange(WorldState& state, BodyRecord& record) {
    RigidBody& body = *record.component;
    if (MoveToOwnScene(state, body, record, &UnregisterBody, &RegisterBody)) return;
    if (body.isKinematic != record.isKinematic) record.structureDirty = true;
    // Assigning a centre of mass that differs from the recorded one counts as taking manual
    // control, so automatic calculation is switched off.
    if (body.centerOfMass != record.centerOfMass) {
        body.automaticCenterOfMass = false;
        record.massDirty = true;
    }
    if (body.mass != record.mass) record.massDirty = true;
    if (record.structureDirty || record.massDirty) state.buildPending = true;
}

// Bullet places a body's origin at its centre of mass. An object at (0, 1, 0) without rotation and
// with a centre of mass of (0, 0.5, 0) gets the origin (0, 1.5, 0). WriteBack applies the inverse.
btTransform PoseOf(const Vector3& position, const Quaternion& rotation, const Vector3& centerOfMass) {
    return btTransform(ToBulletRotation<btQuaternion>(rotation),
                       ToBullet<btVector3>(position + rotation * centerOfMass));
}

void ApplyFields(WorldState& state, BodyRecord& record, btRigidBody& body, float deltaTime) {
    const RigidBody& component = *record.component;
    if (component.drag != record.drag || component.angularDrag != record.angularDrag) {
        body.setDamping(BulletDamping(component.drag, deltaTime),
                        BulletDamping(component.angularDrag, deltaTime));
        record.drag = component.drag;
        record.angularDrag = component.angularDrag;
    }
    if (component.useGravity != record.useGravity) {
        body.setGravity(component.useGravity ? ToBullet<btVector3>(state.gravity) : btVector3(0, 0, 0));
        record.useGravity = component.useGravity;
        // A sleeping body would otherwise stay where it is and not react to the new gravity.
        body.activate(true);
    }
}

void ApplyTeleportAndMoves(BodyRecord& record, btRigidBody& body) {
    RigidBody& component = *record.component;
    Transform& transform = component.transform();
    // WriteBack stores the count after its own writes, so a difference here means something else
    // moved the transform, which is treated as a teleport.
    if (transform.changeCount() != record.transformCount) {
        const btTransform pose = PoseOf(transform.position(), transform.rotation(), record.centerOfMass);
        body.setWorldTransform(pose);
        // The interpolation pose moves too, so the jump is neither smoothed nor, for a kinematic
        // body, turned into velocity.
        body.setInterpolationWorldTransform(pose);
        body.activate(true);
        record.transformCount = transform.changeCount();
    }
    auto& pending = Access::Pending(component);
    if (!pending.hasMovePosition && !pending.hasMoveRotation) return;
    const btTransform& current = body.getWorldTransform();
    const Quaternion rotation =
        pending.hasMoveRotation ? pending.moveRotation : FromBulletRotation(current.getRotation());
    // With only a rotation requested, the object's position is recovered from the centre of mass,
    // so the body turns about its object's origin and not about its centre of mass.
    const Vector3 position = pending.hasMovePosition
                                 ? pending.movePosition
                                 : FromBullet(current.getOrigin()) -
                                       FromBulletRotation(current.getRotation()) * record.centerOfMass;
    const btTransform target = PoseOf(position, rotation, record.centerOfMass);
    body.setWorldTransform(target);
    // A kinematic body keeps its previous pose as the start of the sweep, so Bullet gives it the
    // velocity that pushes what is in the way; a dynamic body is simply placed.
    if (record.isKinematic)
        record.writeKinematicPose = true;
    else
        body.setInterpolationWorldTransform(target);
    body.activate(true);
    // Each request is used once; without this the body would be put back at the same target on
    // every step.
    pending.hasMovePosition = pending.hasMoveRotation = false;
}

void ApplyForces(BodyRecord& record, btRigidBody& body, float deltaTime) {
    auto& pending = Access::Pending(*record.component);
    if (!pending.hasForces) return;
    if (!record.isKinematic) {
        const float inverseMass = body.getInvMass();
        // Velocity change counts as it is, impulse is divided by mass, acceleration is multiplied
        // by time, and force gets both: a force of 10 on mass 2 over 0.02 seconds adds 0.1.
        const btVector3 linear =
            ToBullet<btVector3>(pending.velocityChange + pending.impulse * inverseMass +
                                (pending.acceleration + pending.force * inverseMass) * deltaTime);
        const btVector3 angularImpulse =
            ToBullet<btVector3>(pending.angularImpulse + pending.torque * deltaTime);
        // Torque and angular impulse pass through the world-space inverse inertia, while the other
        // two are already velocities or become so through time alone.
        const btVector3 angular =
            ToBullet<btVector3>(pending.angularVelocityChange + pending.angularAcceleration * deltaTime) +
            body.getInvInertiaTensorWorld() * angularImpulse;
        body.setLinearVelocity(body.getLinearVelocity() + linear);
        body.setAngularVelocity(body.getAngularVelocity() + angular);
        body.activate(true);
    }
    // Cleared for kinematic bodies as well, so forces they ignored do not burst out if they later
    // become dynamic.
    pending.ClearForces();
}

}  // namespace

// Bodies come first, so a body that changed scene has been moved before its colliders are looked
// at.
void DetectChanges(WorldState& state) {
    for (const auto& record : state.bodies) {
        if (!record->removed) DetectBodyChange(state, *record);
    }
    for (const auto& record : state.colliders) {
        if (!record->removed) DetectColliderChange(state, *record);
    }
}

void ApplyInputs(WorldState& state, float deltaTime) {
    for (const auto& record : state.bodies) {
        // A record without a Bullet body keeps its pending moves and forces, because nothing here
        // consumes them.
        if (record->removed || !record->body) continue;
        btRigidBody& body = *record->body;
        ApplyFields(state, *record, body, deltaTime);
        ApplyTeleportAndMoves(*record, body);
        ApplyForces(*record, body, deltaTime);
    }
}

void WriteBack(WorldState& state) {
    for (const auto& record : state.bodies) {
        if (record->removed || !record->body) continue;
        btRigidBody& body = *record->body;
        // A kinematic body is written only after a requested move, and a dynamic one only while
        // awake, so resting objects do not get their change count raised.
        if (record->isKinematic ? !record->writeKinematicPose : !body.isActive()) continue;
        record->writeKinematicPose = false;
        RigidBody& component = *record->component;
        const btVector3 spin = body.getAngularVelocity();
        const float limit = std::max(0.0f, component.maxAngularVelocity);
        // Comparing squares avoids a root in the usual case, and passing the test proves the
        // length is not zero. A spin of 10 with a limit of 7 is scaled by 0.7.
        if (!record->isKinematic && spin.length2() > limit * limit)
            body.setAngularVelocity(spin * (limit / spin.length()));
        const btTransform& pose = body.getWorldTransform();
        const Quaternion rotation = FromBulletRotation(pose.getRotation());
        Transform& transform = component.transform();
        transform.SetPositionAndRotation(FromBullet(pose.getOrigin()) - rotation * record->centerOfMass,
                                         rotation);
        // Without this the next ApplyTeleportAndMoves would take the pose just written for a
        // teleport.
        record->transformCount = transform.changeCount();
        // Moving the body's object also moves the colliders below it. Taking over their counts
        // keeps DetectColliderChange from recomputing a local pose that did not change.
        for (ColliderRecord* child : record->children) {
            if (!child->removed) child->transformCount = child->component->transform().changeCount();
        }
    }
}

}  // namespace platform::physics_detail
