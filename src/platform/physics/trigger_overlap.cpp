#include "platform/physics/trigger_overlap.h"

#include <algorithm>
#include <new>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <LinearMath/btGeometryUtil.h>
#include <btBulletDynamicsCommon.h>

namespace platform::physics_detail {
namespace {

// The distance reported when the shapes' cores overlap: how deep is not worked out.
constexpr btScalar kCoresOverlapDistance = -1.0f;
// Hulls with more points than this keep no planes.
constexpr int kMostPlanedHullPoints = 64;
// How far (m, and before scaling for a hull) inside the overlap bound a quick test must find a pair
// before it answers without GJK: well past GJK's own tolerance, so both always agree.
constexpr btScalar kSureGap = 1e-3f;
constexpr int kPlanedHull = 0x504c4e48;

// Whether the shape's origin lies in its core, so a point there stands for the whole shape.
bool OriginInCore(const btCollisionShape& shape) {
    const int type = shape.getShapeType();
    return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
}

// True when `local` (in the shape's frame) is closer to the shape's core than `reach` by a sure gap.
bool CoreWithin(const btConvexShape& shape, const btVector3& local, btScalar reach) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithoutMargin();
            const btVector3 outside((std::max)(btFabs(local.x()) - half.x(), btScalar(0)),
                                    (std::max)(btFabs(local.y()) - half.y(), btScalar(0)),
                                    (std::max)(btFabs(local.z()) - half.z(), btScalar(0)));
            return outside.length() < reach - kSureGap;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            return local.length() < reach - kSureGap;
        case CONVEX_HULL_SHAPE_PROXYTYPE:
            return shape.getUserIndex() == kPlanedHull &&
                   static_cast<const PlanedHullShape&>(shape).SurelyContains(local);
        default:
            return false;
    }
}

// A sufficient test for overlap: `other`'s origin lies in its core, so the cores are no further
// apart than that point is from `shape`'s core; within the two margins of it, the shapes overlap.
bool SurelyOverlapping(const btConvexShape& shape, const btTransform& pose, const btConvexShape& other,
                       const btTransform& otherPose) {
    if (!OriginInCore(other)) return false;
    return CoreWithin(shape, pose.invXform(otherPose.getOrigin()), shape.getMargin() + other.getMargin());
}

class TriggerOverlapAlgorithm final : public btCollisionAlgorithm {
public:
    explicit TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& info)
        : btCollisionAlgorithm(info), _manifold(info.m_manifold) {}

    ~TriggerOverlapAlgorithm() override {
        if (_ownManifold) m_dispatcher->releaseManifold(_manifold);
    }

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo&, btManifoldResult* result) override {
        if (!_manifold) {
            _manifold =
                m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
            _ownManifold = true;
        }
        result->setPersistentManifold(_manifold);
        if (_ownManifold) _manifold->clearManifold();
        const auto* shape0 = static_cast<const btConvexShape*>(body0->getCollisionShape());
        const auto* shape1 = static_cast<const btConvexShape*>(body1->getCollisionShape());
        const btTransform& pose0 = body0->getWorldTransform();
        const btTransform& pose1 = body1->getWorldTransform();
        // Most trigger pairs sit deep inside each other (a car in its zone): a point test settles them.
        if (SurelyOverlapping(*shape0, pose0, *shape1, pose1) ||
            SurelyOverlapping(*shape1, pose1, *shape0, pose0)) {
            result->addContactPoint(btVector3(0.0f, 1.0f, 0.0f), pose1.getOrigin(), kCoresOverlapDistance);
            return;
        }
        // GJK runs on the cores (from the centres' offset); the margins then widen both shapes, as
        // in the contact algorithms.
        btGjkEpaSolver2::sResults gjk;
        const btVector3 guess = pose0.getBasis().transpose() * (pose0.getOrigin() - pose1.getOrigin());
        btScalar distance = kCoresOverlapDistance;
        btVector3 pointOn1 = pose1.getOrigin();
        btVector3 normalOn1(0.0f, 1.0f, 0.0f);
        if (btGjkEpaSolver2::Distance(shape0, pose0, shape1, pose1, guess, gjk)) {
            distance = gjk.distance - shape0->getMargin() - shape1->getMargin();
            if (distance >= 0.0f) return;
            if (gjk.distance > SIMD_EPSILON) normalOn1 = (gjk.witnesses[0] - gjk.witnesses[1]) / gjk.distance;
            pointOn1 = gjk.witnesses[1] + normalOn1 * shape1->getMargin();
        } else if (gjk.status != btGjkEpaSolver2::sResults::Penetrating) {
            return;
        }
        result->addContactPoint(normalOn1, pointOn1, distance);
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (_manifold && _ownManifold) manifolds.push_back(_manifold);
    }

private:
    btPersistentManifold* _manifold;
    bool _ownManifold = false;
};

}  // namespace

PlanedHullShape::PlanedHullShape(const btScalar* points, int count, int stride)
    : btConvexHullShape(points, count, stride) {}

void PlanedHullShape::FindPlanes() {
    _planes.clear();
    setUserIndex(0);
    const int count = getNumPoints();
    if (count < 4 || count > kMostPlanedHullPoints) return;
    btAlignedObjectArray<btVector3> points;
    for (int i = 0; i < count; ++i) points.push_back(getUnscaledPoints()[i]);
    btAlignedObjectArray<btVector3> planes;
    btGeometryUtil::getPlaneEquationsFromVertices(points, planes);
    if (planes.size() < 4) return;  // flat: no inside
    for (int i = 0; i < planes.size(); ++i) _planes.push_back(planes[i]);
    setUserIndex(kPlanedHull);
}

bool PlanedHullShape::SurelyContains(const btVector3& local) const {
    const btVector3& scaling = getLocalScaling();
    if (btFabs(scaling.x()) < kSureGap || btFabs(scaling.y()) < kSureGap || btFabs(scaling.z()) < kSureGap)
        return false;
    const btVector3 unscaled = local / scaling;
    for (const btVector3& plane : _planes) {
        if (plane.dot(unscaled) + plane[3] > -kSureGap) return false;
    }
    return true;
}

bool IsConvexTriggerPair(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b) {
    return (!a.getCollisionObject()->hasContactResponse() || !b.getCollisionObject()->hasContactResponse()) &&
           a.getCollisionShape()->isConvex() && b.getCollisionShape()->isConvex();
}

btCollisionAlgorithm* NewTriggerOverlapAlgorithm(btDispatcher& dispatcher, btPersistentManifold* manifold) {
    btCollisionAlgorithmConstructionInfo info;
    info.m_dispatcher1 = &dispatcher;
    info.m_manifold = manifold;
    return new (dispatcher.allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm)))
        TriggerOverlapAlgorithm(info);
}

}  // namespace platform::physics_detail
