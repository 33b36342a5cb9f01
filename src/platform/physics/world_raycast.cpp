// Ray queries: Bullet's broadphase finds the candidate objects; boxes, spheres and capsules are
// intersected analytically (the wheels cast hundreds of rays a step), other shapes through Bullet.
// A car's wheel rays share one walk of the broadphase trees: the leaves near the car, kept in the
// order the broadphase's ray test visits them and filtered with its own ray-box test, so each ray
// meets the same objects in the same order and finds the same hit.
#include <algorithm>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/world_records.h"

namespace platform::physics_detail {
namespace {

constexpr float kLongestRay = 1e5f;
// Rays up to this long (m) test the leaves their box meets instead of walking the trees.
constexpr float kShortRay = 10.0f;
// Below this a direction counts as having no extent along a box axis or across a capsule, which
// keeps it out of the divisions.
constexpr float kParallel = 1e-12f;

// The normal is in the frame the test ran in: local from HitBox and HitCapsule, world from
// HitGeneric and from HitSphere as HitShape calls it. HitShape turns the local ones into world
// space.
struct ShapeHit {
    float distance = 0.0f;
    btVector3 normal{0, 0, 0};
};

// The ray in a shape's local frame.
struct LocalRay {
    btVector3 origin;
    btVector3 direction;
};

// The transposed basis undoes the rotation. Direction is not translated and keeps its length, so
// distances found in the local frame hold in the world unchanged.
LocalRay ToLocal(const btTransform& pose, const btVector3& origin, const btVector3& direction) {
    return {pose.invXform(origin), pose.getBasis().transpose() * direction};
}

// Slab test; rays starting inside do not hit.
bool HitBox(const LocalRay& ray, const btVector3& half, float maxDistance, ShapeHit& hit) {
    // enter is the latest entry into a slab and leave the earliest exit; the ray is in the box
    // while it is in all three. With half size 1, a ray from x = -3 along +x enters at 2, leaves
    // at 4 and gets the normal -x.
    float enter = -1e30f;
    float leave = 1e30f;
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float origin = ray.origin[axis];
        const float direction = ray.direction[axis];
        if (std::abs(direction) < kParallel) {
            // A ray parallel to the slab misses if it runs outside it; if inside, this axis sets
            // no limit.
            if (std::abs(origin) > half[axis]) return false;
            continue;
        }
        float near = (-half[axis] - origin) / direction;
        float far = (half[axis] - origin) / direction;
        float sign = -1.0f;
        // A ray going the negative way meets the positive face first, so the two distances swap
        // and the normal changes sign.
        if (near > far) {
            std::swap(near, far);
            sign = 1.0f;
        }
        if (near > enter) {
            enter = near;
            enterAxis = axis;
            enterSign = sign;
        }
        leave = std::min(leave, far);
        if (enter > leave) return false;
    }
    // A negative entry means the ray starts inside the box or the box lies behind it. No entry
    // axis means the direction was near zero on all three axes.
    if (enterAxis < 0 || enter < 0.0f || enter > maxDistance) return false;
    hit.distance = enter;
    hit.normal = btVector3(0, 0, 0);
    hit.normal[enterAxis] = enterSign;
    return true;
}

// The entry distance of a ray into a sphere at centre (local coordinates), or a miss.
bool HitSphere(const btVector3& origin, const btVector3& direction, const btVector3& centre, float radius,
               float maxDistance, ShapeHit& hit) {
    const btVector3 offset = origin - centre;
    const float c = offset.length2() - radius * radius;
    // Zero or less means the ray starts on or inside the sphere, which counts as a miss.
    if (c <= 0.0f) return false;
    const float b = offset.dot(direction);
    // From outside, a positive value means the ray is heading away from the centre.
    if (b > 0.0f) return false;
    const float discriminant = b * b - c;
    if (discriminant < 0.0f) return false;
    // The nearer root of the quadratic, in the short form that needs a unit direction. Starting 5
    // from the centre and aimed at it with radius 1: b = -5, c = 24, the root is 1 and the
    // distance is 4.
    const float distance = -b - std::sqrt(discriminant);
    if (distance < 0.0f || distance > maxDistance) return false;
    hit.distance = distance;
    hit.normal = (offset + direction * distance) / radius;
    return true;
}

// Works in a frame where the capsule's core runs along axis from -halfHeight to halfHeight, with
// the caps centred on those ends. The side and both caps are tested, and the nearest entry wins.
bool HitCapsule(const LocalRay& ray, int axis, float radius, float halfHeight, float maxDistance,
                ShapeHit& hit) {
    // Inside when the origin is within radius of the core segment.
    const float along = std::clamp(ray.origin[axis], -halfHeight, halfHeight);
    btVector3 nearest(0, 0, 0);
    nearest[axis] = along;
    // Needed because the caps are tested as separate spheres: from the centre of a capsule with
    // half height 2 and radius 0.5, a ray along the axis would otherwise hit a cap from within at
    // 1.5.
    if ((ray.origin - nearest).length2() <= radius * radius) return false;
    bool found = false;
    ShapeHit best;
    best.distance = maxDistance;
    // The side: a cylinder about the axis.
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    const float a = ray.direction[u] * ray.direction[u] + ray.direction[v] * ray.direction[v];
    // a is the squared length of the direction across the axis. Near zero, the ray runs along the
    // capsule and can enter through a cap alone.
    if (a > kParallel) {
        const float b = ray.origin[u] * ray.direction[u] + ray.origin[v] * ray.direction[v];
        const float c = ray.origin[u] * ray.origin[u] + ray.origin[v] * ray.origin[v] - radius * radius;
        const float discriminant = b * b - a * c;
        if (discriminant >= 0.0f) {
            const float distance = (-b - std::sqrt(discriminant)) / a;
            const float height = ray.origin[axis] + ray.direction[axis] * distance;
            // The cylinder is solved as if endless, so an entry beyond the core's ends is rejected
            // and left to the caps.
            if (distance >= 0.0f && distance <= best.distance && std::abs(height) <= halfHeight) {
                best.distance = distance;
                best.normal = ray.origin + ray.direction * distance;
                // Dropping the part along the axis leaves the radial offset, whose length is the
                // radius, so the division below makes it a unit normal.
                best.normal[axis] = 0.0f;
                best.normal /= radius;
                found = true;
            }
        }
    }
    for (const float end : {-halfHeight, halfHeight}) {
        btVector3 centre(0, 0, 0);
        centre[axis] = end;
        ShapeHit cap;
        // A whole sphere is tested, although half of it lies inside the capsule. That does no
        // harm, because a ray from outside crosses the real surface first and the nearer hit is
        // kept.
        if (HitSphere(ray.origin, ray.direction, centre, radius, best.distance, cap) &&
            cap.distance <= best.distance) {
            best = cap;
            found = true;
        }
    }
    if (found) hit = best;
    return found;
}

// Shapes without an analytic test: Bullet's own single-object ray test.
bool HitGeneric(const btCollisionShape& shape, const btTransform& pose, btCollisionObject& object,
                const btVector3& origin, const btVector3& direction, float maxDistance, ShapeHit& hit) {
    const btVector3 end = origin + direction * maxDistance;
    btCollisionWorld::ClosestRayResultCallback callback(origin, end);
    // The ray is cast as a point moving between two poses, so their rotations are left at
    // identity.
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), origin),
                                    btTransform(btQuaternion::getIdentity(), end), &object, &shape, pose,
                                    callback);
    if (!callback.hasHit()) return false;
    // A convex cast that starts inside reports a hit at zero: rays from inside do not hit.
    if (shape.isConvex() && callback.m_closestHitFraction <= 0.0f) return false;
    // Bullet returns a fraction of the segment: 0.25 of a ray of length 40 is 10.
    hit.distance = callback.m_closestHitFraction * maxDistance;
    hit.normal = callback.m_hitNormalWorld.normalized();
    return true;
}

// Picks the test by Bullet's shape type and leaves the hit's normal in world space, whichever test
// ran.
bool HitShape(const btCollisionShape& shape, const btTransform& pose, btCollisionObject& object,
              const btVector3& origin, const btVector3& direction, float maxDistance, ShapeHit& hit) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            // Bullet keeps a box's half extents reduced by its collision margin; this call adds
            // the margin back, giving the full box.
            const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            if (!HitBox(ToLocal(pose, origin, direction), half, maxDistance, hit)) return false;
            hit.normal = pose.getBasis() * hit.normal;
            return true;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            // Rotation does not matter for a sphere, so it is tested in world space and its normal
            // needs no turning.
            return HitSphere(origin, direction, pose.getOrigin(),
                             static_cast<const btSphereShape&>(shape).getRadius(), maxDistance, hit);
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            // Bullet's half height leaves out the round ends, which is the measure HitCapsule
            // expects.
            if (!HitCapsule(ToLocal(pose, origin, direction), capsule.getUpAxis(), capsule.getRadius(),
                            capsule.getHalfHeight(), maxDistance, hit)) {
                return false;
            }
            hit.normal = pose.getBasis() * hit.normal;
            return true;
        }
        default:
            return HitGeneric(shape, pose, object, origin, direction, maxDistance, hit);
    }
}

class RayCallback final : public btBroadphaseRayCallback {
public:
    RayCallback(const RayQuery& query, const btVector3& origin, const btVector3& direction, float maxDistance,
                RayResult& result)
        : _query(query), _origin(origin), _direction(direction), _closest(maxDistance), _result(result) {
        for (int axis = 0; axis < 3; ++axis) {
            // The broadphase's bounds test reads these inherited fields, so they must be set
            // before rayTest. A zero component gets a huge inverse in place of a division by zero.
            m_rayDirectionInverse[axis] = direction[axis] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[axis];
            m_signs[axis] = m_rayDirectionInverse[axis] < 0.0f;
        }
        m_lambda_max = maxDistance;
    }

    bool found() const { return _found; }
    const btVector3& origin() const { return _origin; }
    btVector3 end() const { return _origin + _direction * m_lambda_max; }

    // The broadphase's own test of the ray against a leaf's volume.
    bool Meets(const btDbvtNode& leaf) const {
        const btVector3 bounds[2] = {leaf.volume.Mins(), leaf.volume.Maxs()};
        btScalar enter = 1.0f;
        return btRayAabb2(_origin, m_rayDirectionInverse, m_signs, bounds, enter, 0.0f, m_lambda_max);
    }

    // Returns true for skipped objects and hits alike, because a candidate that comes later may
    // still be nearer.
    bool process(const btBroadphaseProxy* proxy) override {
        // A coarse test on the whole object's group; Consider then tests each collider's own
        // layer.
        if (!(proxy->m_collisionFilterGroup & _query.layerMask)) return true;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() == kBodyRecord) {
            const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
            if (body->removed || body == _query.ignoreBody) return true;
            const btTransform& pose = object->getWorldTransform();
            // Relies on children being in the same order as the compound's child shapes; otherwise
            // a hit would be credited to the wrong collider.
            for (std::size_t i = 0; i < body->children.size(); ++i) {
                const btTransform childPose = pose * body->compound->getChildTransform(static_cast<int>(i));
                Consider(*body->children[i], *body->compound->getChildShape(static_cast<int>(i)), childPose,
                         *object);
            }
        } else {
            auto* record = static_cast<ColliderRecord*>(object->getUserPointer());
            Consider(*record, *object->getCollisionShape(), object->getWorldTransform(), *object);
        }
        return true;
    }

private:
    void Consider(ColliderRecord& record, const btCollisionShape& shape, const btTransform& pose,
                  btCollisionObject& object) {
        // The mask has one bit per layer: layer 3 is tested against 8, and a mask of -1 accepts
        // them all.
        if (record.removed || !(_query.layerMask & (1 << record.layer))) return;
        if (record.trigger && !_query.queryTriggers) return;
        // The null test matters: a collider without a body has a null owner, which would otherwise
        // match an unset ignoreBody. Comparing owners also skips the body's triggers, which are
        // objects of their own.
        if (_query.ignoreBody && record.owner == _query.ignoreBody) return;
        ShapeHit hit;
        // Passing the closest distance so far as the limit means that a hit reported here is no
        // farther than the last, so it can replace the result without comparison.
        if (!HitShape(shape, pose, object, _origin, _direction, _closest, hit)) return;
        _closest = hit.distance;
        _found = true;
        _result.distance = hit.distance;
        _result.point = FromBullet(_origin + _direction * hit.distance);
        _result.normal = FromBullet(hit.normal);
        _result.collider = &record;
    }

    const RayQuery& _query;
    btVector3 _origin;
    btVector3 _direction;
    float _closest;
    RayResult& _result;
    bool _found = false;
};

// The closest hit of the query among the objects `walk` hands to the callback.
template <class Walk>
bool Cast(const RayQuery& query, RayResult& result, Walk&& walk) {
    const float maxDistance = std::min(query.maxDistance, kLongestRay);
    if (!(maxDistance >= 0.0f)) return false;
    RayCallback callback(query, ToBullet<btVector3>(query.origin), ToBullet<btVector3>(query.direction),
                         maxDistance, result);
    walk(callback);
    return callback.found();
}

// Depth first, second child first, as the broadphase's ray test walks a tree.
void GatherLeaves(const btDbvt& tree, const btDbvtVolume& box, RayCandidates& candidates) {
    if (!tree.m_root) return;
    candidates.stack.clear();
    candidates.stack.push_back(tree.m_root);
    while (!candidates.stack.empty()) {
        const btDbvtNode* node = candidates.stack.back();
        candidates.stack.pop_back();
        if (!Intersect(node->volume, box)) continue;
        if (node->isleaf()) {
            candidates.leaves.push_back(node);
        } else {
            candidates.stack.push_back(node->childs[0]);
            candidates.stack.push_back(node->childs[1]);
        }
    }
}

}  // namespace

bool CastRay(WorldState& state, const RayQuery& query, RayResult& result) {
    // A short ray takes the leaves near it, a long one the broadphase's own walk: the same hit.
    if (query.maxDistance <= kShortRay) {
        const Vector3 end = query.origin + query.direction * query.maxDistance;
        GatherRayCandidates(state, glm::min(query.origin, end), glm::max(query.origin, end),
                            state.rayCandidates);
        return CastRayAmong(query, state.rayCandidates, result);
    }
    return Cast(query, result, [&](RayCallback& callback) {
        state.broadphase->rayTest(callback.origin(), callback.end(), callback);
    });
}

void GatherRayCandidates(const WorldState& state, const Vector3& min, const Vector3& max,
                         RayCandidates& candidates) {
    // Wider than rounding in the ray-box tests can reach, so no leaf a ray meets is left out.
    constexpr float kPad = 0.01f;
    candidates.leaves.clear();
    const btDbvtVolume box =
        btDbvtVolume::FromMM(ToBullet<btVector3>(min - kPad), ToBullet<btVector3>(max + kPad));
    // The moving set first, then the fixed one, as the ray test takes them.
    GatherLeaves(state.broadphase->m_sets[0], box, candidates);
    GatherLeaves(state.broadphase->m_sets[1], box, candidates);
}

bool CastRayAmong(const RayQuery& query, const RayCandidates& candidates, RayResult& result) {
    return Cast(query, result, [&](RayCallback& callback) {
        for (const btDbvtNode* leaf : candidates.leaves) {
            if (callback.Meets(*leaf)) callback.process(static_cast<const btDbvtProxy*>(leaf->data));
        }
    });
}

}  // namespace platform::physics_detail
