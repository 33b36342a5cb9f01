// Internal to the physics module: the narrowphase for convex pairs where either side is a trigger.
#pragma once

#include <vector>

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

class btCollisionAlgorithm;
class btDispatcher;
class btPersistentManifold;
struct btCollisionObjectWrapper;

namespace platform::physics_detail {

// A convex hull that keeps the planes of its faces (before scaling), so the trigger narrowphase can
// tell a point inside it without a GJK query. Hulls of many points keep none (finding them grows with
// the cube of the count) and always take the query.
class PlanedHullShape final : public btConvexHullShape {
public:
    PlanedHullShape(const btScalar* points, int count, int stride);
    // Call once the points are final (after optimizeConvexHull).
    void FindPlanes();
    // True when `local` (in the shape's frame, scaling included) lies inside the core hull by a margin
    // that no rounding reaches; false when outside or not known.
    bool SurelyContains(const btVector3& local) const;

private:
    std::vector<btVector3> _planes;  // outward normal in x, y, z and offset in w
};

// True when either object is a trigger (takes no contact response) and both shapes are convex.
bool IsConvexTriggerPair(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b);

// An algorithm, from the dispatcher's pool, that only decides whether the two shapes overlap: one
// GJK distance query, no penetration depth, clipping or extra points. An overlapping pair gets a
// single point of negative distance, a separate one none. It fills `manifold` when given one (as a
// concave shape's triangles share theirs), else its own, cleared every step.
btCollisionAlgorithm* NewTriggerOverlapAlgorithm(btDispatcher& dispatcher, btPersistentManifold* manifold);

}  // namespace platform::physics_detail
