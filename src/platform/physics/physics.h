// Scene queries over every loaded scene's physics world (the active scene and the persistent one):
// ray casts with layer masks, and the force modes of RigidBody::AddForce. Main thread only; a query
// sees colliders added since the last step, and transform moves once the next step has synced them.
#pragma once

#include <limits>

#include "platform/object/math.h"

namespace platform {

class Collider;
class RigidBody;
class Transform;

// Force: continuous, mass-dependent (N). Acceleration: continuous, mass-independent (m/s²).
// Impulse: instant, mass-dependent (N·s). VelocityChange: instant, mass-independent (m/s).
// All are accumulated and applied at the next fixed step.
enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    // The collider's body, or null for a static collider.
    RigidBody* rigidbody = nullptr;
    // The body's transform, else the collider's.
    Transform* transform = nullptr;
};

class Physics {
public:
    static constexpr int AllLayers = -1;
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The closest hit along the ray within maxDistance on the layers of layerMask. Rays that start
    // inside a convex collider do not hit it; trigger colliders are hit only when queryTriggers.
    // A zero or non-finite direction, or a negative distance, hits nothing.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        bool queryTriggers = false);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers, bool queryTriggers = false);
};

}  // namespace platform
