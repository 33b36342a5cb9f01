// Internal to the physics module: the narrowphase for convex pairs where either side is a trigger.
#pragma once

class btCollisionAlgorithm;
class btDispatcher;
class btPersistentManifold;
struct btCollisionObjectWrapper;

namespace platform::physics_detail {

// True when either object is a trigger (takes no contact response) and both shapes are convex.
bool IsConvexTriggerPair(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b);

// An algorithm, from the dispatcher's pool, that only decides whether the two shapes overlap: one
// GJK distance query, no penetration depth, clipping or extra points. An overlapping pair gets a
// single point of negative distance, a separate one none. It fills `manifold` when given one (as a
// concave shape's triangles share theirs), else its own, cleared every step.
btCollisionAlgorithm* NewTriggerOverlapAlgorithm(btDispatcher& dispatcher, btPersistentManifold* manifold);

}  // namespace platform::physics_detail
