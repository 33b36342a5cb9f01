/*
 * Drives one Bullet world through the records kept in a shared WorldState. Structural changes only
 * mark records dirty and set buildPending, and Flush applies them before a step or a ray cast uses
 * the world. Removed records can stay in the lists, so the loops here test the removed flag first.
 * FixedStep fixes the order of each step's phases, and the destructor passes surviving components
 * on to their new scene's world.
 */
#include "platform/physics/physics_world.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/log/debug.h"
#include "platform/physics/world_records.h"

namespace platform {

using physics_detail::Access;

PhysicsWorld::~PhysicsWorld() {
    // Components still registered here live in another scene now (DontDestroyOnLoad): hand them over.
    physics_detail::WorldState& state = *_state;
    // Bodies are handed over before colliders, so a collider reaches the new world after the body
    // that may own it.
    for (std::size_t i = 0; i < state.bodies.size(); ++i) {
        physics_detail::BodyRecord& record = *state.bodies[i];
        if (record.removed) continue;
        RigidBody& body = *record.component;
        physics_detail::UnregisterBody(record);
        Scene& scene = body.gameObject().scene();
        if (&scene != &state.scene) physics_detail::RegisterBody(scene.System<PhysicsWorld>().state(), body);
    }
    for (std::size_t i = 0; i < state.colliders.size(); ++i) {
        physics_detail::ColliderRecord& record = *state.colliders[i];
        if (record.removed) continue;
        Collider& collider = *record.component;
        physics_detail::UnregisterCollider(record);
        Scene& scene = collider.gameObject().scene();
        if (&scene != &state.scene)
            physics_detail::RegisterCollider(scene.System<PhysicsWorld>().state(), collider);
    }
}

void PhysicsWorld::FixedStep(float deltaTime) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative steps;
    // isfinite then stops infinity.
    if (!(deltaTime > 0.0f) || !std::isfinite(deltaTime)) return;
    physics_detail::WorldState& state = *_state;
    physics_detail::Flush(state);
    physics_detail::DetectChanges(state);
    // The second flush builds what DetectChanges has just marked, so forces and wheels act on
    // up-to-date bodies.
    physics_detail::Flush(state);
    physics_detail::ApplyInputs(state, deltaTime);
    physics_detail::StepWheels(state, deltaTime);
    // One step of exactly deltaTime: Bullet's own accumulator never splits or skips it.
    state.world->stepSimulation(deltaTime, 1, deltaTime);
    // Poses reach the transforms before any event is reported, so callbacks read positions from
    // the step that caused them.
    physics_detail::WriteBack(state);
    physics_detail::ReportEvents(state);
}

Vector3 PhysicsWorld::gravity() const {
    return _state->gravity;
}

void PhysicsWorld::SetGravity(const Vector3& value) {
    physics_detail::WorldState& state = *_state;
    state.gravity = value;
    state.world->setGravity(physics_detail::ToBullet<btVector3>(value));
    for (const auto& record : state.bodies) {
        if (record->removed || !record->body) continue;
        // Bullet stores gravity per body, so changing the world's value alone would leave existing
        // bodies on the old one.
        record->body->setGravity(record->useGravity ? physics_detail::ToBullet<btVector3>(value)
                                                    : btVector3(0, 0, 0));
        // Bullet does not integrate a sleeping body, so one at rest would ignore the new gravity
        // until something else woke it.
        record->body->activate(true);
    }
}

const LayerCollisionMatrix& PhysicsWorld::collisionMatrix() const {
    return _state->matrix;
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    physics_detail::WorldState& state = *_state;
    state.matrix.SetCollides(layerA, layerB, collide);
    // Every object's filter may change: re-add them all at the next flush.
    for (const auto& record : state.colliders) {
        if (!record->removed) record->placementDirty = true;
    }
    for (const auto& record : state.bodies) {
        if (!record->removed) record->structureDirty = true;
    }
    state.buildPending = true;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, int layerMask, bool queryTriggers) const {
    const float length = glm::length(direction);
    // The negated tests also catch NaN. An infinite maxDistance passes, as the default needs.
    if (!(length > 0.0f) || !std::isfinite(length) || !std::isfinite(origin.x) || !std::isfinite(origin.y) ||
        !std::isfinite(origin.z) || !(maxDistance >= 0.0f)) {
        return false;
    }
    // Lets the ray see colliders added since the last step. DetectChanges is not run here, so
    // moved transforms wait for the next step.
    physics_detail::Flush(*_state);
    physics_detail::RayQuery query;
    query.origin = origin;
    // With a unit direction, distances are in world units: direction (0, 0, 2) with maxDistance 5
    // reaches 5 units, not 10.
    query.direction = direction / length;
    query.maxDistance = maxDistance;
    query.layerMask = layerMask;
    query.queryTriggers = queryTriggers;
    physics_detail::RayResult result;
    if (!physics_detail::CastRay(*_state, query, result)) return false;
    hit.point = result.point;
    hit.normal = result.normal;
    hit.distance = result.distance;
    hit.collider = result.collider->component;
    hit.rigidbody = result.collider->owner ? result.collider->owner->component : nullptr;
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &hit.collider->transform();
    return true;
}

int PhysicsWorld::bodyCount() const {
    int count = 0;
    // The list's size would overcount, because removed records may still be in it.
    for (const auto& record : _state->bodies) count += record->removed ? 0 : 1;
    return count;
}

int PhysicsWorld::colliderCount() const {
    int count = 0;
    for (const auto& record : _state->colliders) count += record->removed ? 0 : 1;
    return count;
}

}  // namespace platform
