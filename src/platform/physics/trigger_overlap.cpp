#include "platform/physics/trigger_overlap.h"

#include <new>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletDynamicsCommon.h>

namespace platform::physics_detail {
namespace {

// The distance reported when the shapes' cores overlap: how deep is not worked out.
constexpr btScalar kCoresOverlapDistance = -1.0f;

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
