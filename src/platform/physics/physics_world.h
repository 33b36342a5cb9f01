// PhysicsWorld: the scene system that owns one Bullet world per scene. Physics components create it
// on first use (scene.System<PhysicsWorld>()). Each FixedStep, after every FixedUpdate:
//   build what was added or changed -> sync transforms moved by game code and apply accumulated
//   forces -> wheels (probes, suspension, tyres) -> one world step of exactly dt (gravity
//   -9.81 m/s² along y, never sub-stepped, so a run replays exactly for a seed and the same inputs)
//   -> write body poses to their transforms -> trigger exits, trigger enters, then OnCollisionStay.
// Trigger and contact callbacks go to every component (enabled or not) of the two colliders'
// objects and of their bodies' objects, once per object. Callbacks may add, remove, move and
// destroy freely; a collider disabled or destroyed reports nothing further. Main thread only.
#pragma once

#include <memory>

#include "platform/object/math.h"
#include "platform/object/scene.h"
#include "platform/physics/layer_collision_matrix.h"
#include "platform/physics/physics.h"

namespace platform {

struct PhysicsDebugLines;

namespace physics_detail {
struct WorldState;
}

class PhysicsWorld final : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    void FixedStep(float deltaTime) override;

    Vector3 gravity() const;
    void SetGravity(const Vector3& gravity);
    // Loaded from the layer settings when the world is created.
    const LayerCollisionMatrix& collisionMatrix() const;
    void SetLayerCollision(int layerA, int layerB, bool collide);

    // As Physics::Raycast, over this world only.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance = Physics::Infinity, int layerMask = Physics::DefaultRaycastLayers,
                 bool queryTriggers = false) const;

    // Replaces the lists' contents with this world's colliders, last-step contacts and wheel probes,
    // and the active navigation mesh's polygons.
    void CollectDebugLines(PhysicsDebugLines& lines) const;

    int bodyCount() const;
    int colliderCount() const;

    // For the physics components.
    physics_detail::WorldState& state() const { return *_state; }

private:
    std::unique_ptr<physics_detail::WorldState> _state;
};

}  // namespace platform
