// Registration, the Bullet world's lifetime, and the flush that turns registered components into
// Bullet objects: static and trigger colliders get objects of their own, bodies a compound of their
// solid colliders.
#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/object/scene.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/trigger_overlap.h"
#include "platform/physics/world_records.h"
#include "platform/physics/world_shapes.h"

namespace platform::physics_detail {
namespace {

// Bodies below these speeds for two seconds fall asleep.
constexpr float kSleepLinearSpeed = 0.08f;
constexpr float kSleepAngularSpeed = 0.08f;
// Bullet treats a mass of exactly zero as immovable, so a dynamic body set to zero or less is
// raised to this floor in RebuildMassProperties.
constexpr float kMinimumMass = 1e-7f;
// Broadphase pairs a new world has room for: a crowd of cars near each other, the ground, props
// and zones.
constexpr int kReservedPairs = 4096;

// What the filter knows about one half of a pair. A null body means a collider with no owner. A
// trigger owned by a body has that body set but leaves dynamic false, and a static solid has all
// three at their defaults.
struct PairSide {
    const BodyRecord* body = nullptr;
    bool trigger = false;
    bool dynamic = false;
};

// The user index says which record type the user pointer holds, so a wrong index would make the
// cast read the wrong struct. BuildBody and PlaceStandalone set both before the object enters the
// world, because adding it can already run the filter.
PairSide SideOf(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    PairSide side;
    if (object->getUserIndex() == kBodyRecord) {
        side.body = static_cast<const BodyRecord*>(object->getUserPointer());
        // Reads the record's copy of the flag, which ApplyBodyFlags writes together with Bullet's
        // own flags, so a component changed since then does not alter pairing halfway.
        side.dynamic = !side.body->isKinematic;
    } else {
        const auto* record = static_cast<const ColliderRecord*>(object->getUserPointer());
        side.body = record->owner;
        side.trigger = record->trigger;
    }
    return side;
}

// Layers first; then: nothing pairs with its own body, two bodiless colliders never pair, and a
// solid pair needs a dynamic body on one side (triggers need any body).
class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        // Both directions must agree: each side's layer bits have to appear in the other side's
        // mask.
        if (!(proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) ||
            !(proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask)) {
            return false;
        }
        const PairSide a = SideOf(proxy0);
        const PairSide b = SideOf(proxy1);
        // One comparison covers two rules: equal pointers mean the same body, and two nulls mean
        // two colliders without one.
        if (a.body == b.body) return false;
        // The bodies differ here, so at least one side has a body and the trigger rule is already
        // met. Two triggers on different bodies pair as well.
        if (a.trigger || b.trigger) return true;
        // Kinematic against static and kinematic against kinematic both end up false.
        return a.dynamic || b.dynamic;
    }
};

// The sequential-impulse solver with room for a crowd's contacts, so its arrays stop regrowing.
class ReservingSolver final : public btSequentialImpulseConstraintSolver {
public:
    // Sizes the solver's pools from the body count: 100 bodies give 1600 contact rows and 3200
    // friction rows. The extra solver body is for the fixed one that stands in for immovable
    // objects. Reserving less than the current capacity changes nothing, so repeated calls are
    // cheap.
    void Reserve(int bodies) {
        constexpr int kContactsPerBody = 16;
        const int contacts = bodies * kContactsPerBody;
        m_tmpSolverBodyPool.reserve(bodies + 1);
        m_tmpSolverContactConstraintPool.reserve(contacts);
        m_orderTmpConstraintPool.reserve(contacts);
        // Up to two friction directions per contact.
        m_tmpSolverContactFrictionConstraintPool.reserve(contacts * 2);
        m_orderFrictionConstraintPool.reserve(contacts * 2);
    }
};

// The dispatcher with room for a crowd's manifolds (the manifolds themselves come from its pool).
// Convex pairs with a trigger get the overlap-only algorithm: a trigger reports enters and exits,
// never contacts, so working out how deep a body sits inside one is wasted.
class ReservingDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    void Reserve(int manifolds) { m_manifoldsPtr.reserve(manifolds); }

    btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* body0,
                                        const btCollisionObjectWrapper* body1,
                                        btPersistentManifold* sharedManifold,
                                        ebtDispatcherQueryType queryType) override {
        // Closest-point queries need real distances, so only contact queries are diverted to the
        // overlap test.
        if (queryType == BT_CONTACT_POINT_ALGORITHMS && IsConvexTriggerPair(*body0, *body1))
            return NewTriggerOverlapAlgorithm(*this, sharedManifold);
        return btCollisionDispatcher::findAlgorithm(body0, body1, sharedManifold, queryType);
    }
};

// Grows the pair cache's arrays and hash table to `pairs` by adding as many pairs of stand-in
// proxies and removing them again (the cache keeps its size), so broadphase pairs found in play do
// not regrow it. Runs before any filter is installed, on an empty cache.
void ReservePairs(btOverlappingPairCache& cache, btDispatcher& dispatcher, int pairs) {
    // Finds the smallest number of proxies whose distinct pairs reach the target. For 4096 pairs,
    // 91 proxies give 4095, one too few, so 92 are used and make 4186.
    std::size_t count = 2;
    while (static_cast<int>(count * (count - 1) / 2) < pairs) ++count;
    std::vector<btBroadphaseProxy> proxies(count);
    for (std::size_t i = 0; i < count; ++i) {
        // All bits set on both sides, so the cache's default group and mask test accepts every
        // pair.
        proxies[i].m_collisionFilterGroup = proxies[i].m_collisionFilterMask = -1;
        // The cache hashes and looks up pairs by these ids, so each proxy needs its own.
        proxies[i].m_uniqueId = static_cast<int>(i + 1);
    }
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = i + 1; j < count; ++j) cache.addOverlappingPair(&proxies[i], &proxies[j]);
    }
    // The cache stores pointers to the proxies, so every pair must be gone before the vector is
    // destroyed on return.
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = i + 1; j < count; ++j)
            cache.removeOverlappingPair(&proxies[i], &proxies[j], &dispatcher);
    }
}

// Sequence numbers come from one counter and are not repeated, so the result is registration
// order, whatever order colliders were attached in. That keeps a compound's children in a stable
// order across rebuilds.
void SortBySequence(std::vector<ColliderRecord*>& records) {
    std::sort(records.begin(), records.end(),
              [](const ColliderRecord* a, const ColliderRecord* b) { return a->sequence < b->sequence; });
}

// Unlinks a collider from its body and marks the body for a rebuild, which drops the shape from
// the compound. It does nothing without an owner, so DropRemoved can run over the same record more
// than once.
void Detach(ColliderRecord& record) {
    BodyRecord* owner = record.owner;
    if (!owner) return;
    std::erase(owner->colliders, &record);
    std::erase(owner->wheels, &record);
    owner->structureDirty = true;
    owner->sprungMassDirty = true;
    record.owner = nullptr;
}

// Expects a record with no owner. ResolveOwners detaches first, otherwise the old body would keep
// the collider in its lists.
void Attach(ColliderRecord& record, BodyRecord& owner) {
    record.owner = &owner;
    owner.colliders.push_back(&record);
    SortBySequence(owner.colliders);
    if (record.wheel) {
        owner.wheels.push_back(&record);
        SortBySequence(owner.wheels);
        owner.sprungMassDirty = true;
    }
    owner.structureDirty = true;
}

// Takes the object out of the world but keeps it allocated, so PlaceStandalone can reuse it. The
// inWorld flag makes a second call harmless.
void RemoveObject(WorldState& state, ColliderRecord& record) {
    if (record.object && record.inWorld) state.world->removeCollisionObject(record.object.get());
    record.inWorld = false;
}

void RemoveBody(WorldState& state, BodyRecord& record) {
    if (record.body && record.inWorld) state.world->removeRigidBody(record.body.get());
    record.inWorld = false;
}

// Matches each collider to the nearest usable body above it. After a body comes or goes every live
// collider is checked, otherwise only those with a dirty placement. As an unregistered body is no
// longer found, its colliders have let go of its record before FreeRemoved deletes it.
void ResolveOwners(WorldState& state) {
    const bool all = state.ownershipDirty;
    for (const auto& record : state.colliders) {
        if (record->removed || !(all || record->placementDirty)) continue;
        RigidBody* body = FindOwningBody(*record->component);
        BodyRecord* owner = body ? Access::Record(*body) : nullptr;
        // A body registered with another world cannot hold this world's shapes, so the collider
        // counts as having no owner.
        if (owner && owner->world != &state) owner = nullptr;
        if (owner == record->owner) continue;
        Detach(*record);
        if (owner) Attach(*record, *owner);
        record->placementDirty = true;
        // A mesh turns into its hull when it joins a body, and back when it leaves.
        record->shapeDirty = true;
    }
    state.ownershipDirty = false;
}

// First half of removal: Bullet lets go of the objects, while the records stay allocated. They may
// still be referenced during event dispatch, so FreeRemoved deletes them separately.
void DropRemoved(WorldState& state) {
    for (const auto& record : state.colliders) {
        if (!record->removed) continue;
        Detach(*record);
        RemoveObject(state, *record);
    }
    for (const auto& record : state.bodies) {
        if (record->removed) RemoveBody(state, *record);
    }
}

// Second half of removal. Touch pairs go first because the test reads the removed flag through
// their collider pointers, which would dangle once the colliders were erased.
void FreeRemoved(WorldState& state) {
    auto removedPair = [](const TouchPair& pair) { return pair.a->removed || pair.b->removed; };
    std::erase_if(state.previousTouching, removedPair);
    std::erase_if(state.colliders, [](const auto& record) { return record->removed; });
    std::erase_if(state.bodies, [](const auto& record) { return record->removed; });
    state.removalPending = false;
}

// Gives a static collider or a trigger its own collision object. Bullet takes the group and mask
// when an object is added, so a changed layer only takes effect by removing it and adding it
// again. Without a shape the collider stays out of the world.
void PlaceStandalone(WorldState& state, ColliderRecord& record) {
    RemoveObject(state, record);
    if (!record.shape) return;
    if (!record.object) record.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *record.object;
    object.setCollisionShape(record.shape.get());
    object.setUserPointer(&record);
    object.setUserIndex(kColliderRecord);
    // The object may be reused after switching between trigger and solid or changing owner, so the
    // old role's bits are cleared before new ones are set.
    int flags = object.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (record.trigger) {
        // Triggers stay awake, so a body sleeping inside one still reports its enter.
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        // A trigger under a body moves along with it and is therefore kinematic; one without a
        // body is static.
        flags |= record.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        object.setCollisionFlags(flags);
        object.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Static solids sleep: their bounds are only recomputed when they move.
        object.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
        object.forceActivationState(ISLAND_SLEEPING);
    }
    // The pose must be set before adding, since Bullet computes the first bounds from it. The call
    // skips its own bounds update because inWorld is still false.
    UpdateStandalonePose(state, record);
    state.world->addCollisionObject(&object, 1 << record.layer, state.matrix.Row(record.layer));
    record.inWorld = true;
}

// Brings one collider up to date in two stages: a dirty shape is recreated and forces a new
// placement, then a dirty placement either marks the owning body for a rebuild or places a
// standalone object. ResolveOwners must have run, as the owner decides which.
void BuildCollider(WorldState& state, ColliderRecord& record) {
    Collider& collider = *record.component;
    record.parent = collider.transform().parent();
    // Keeps the later shift by the layer within 32 bits: a layer of 40 becomes 31 and -1 becomes
    // 0.
    record.layer = std::clamp(collider.gameObject().layer, 0, 31);
    record.trigger = collider.isTrigger && !record.wheel;
    if (record.shapeDirty) {
        // The owner's compound still points at the old shape: take the body out until it is rebuilt.
        if (record.owner) {
            RemoveBody(state, *record.owner);
            record.owner->structureDirty = true;
        }
        // The collider's own object also points at the old shape, so it leaves the world before
        // CreateShape replaces it.
        RemoveObject(state, record);
        CreateShape(record);
        record.shapeDirty = false;
        record.placementDirty = true;
    }
    if (!record.placementDirty) return;
    record.placementDirty = false;
    if (record.owner) {
        record.owner->structureDirty = true;
        // A solid with an owner lives inside the compound, and a leftover object would collide a
        // second time. Owned triggers keep theirs.
        if (!record.trigger) RemoveObject(state, record);
    }
    if (record.wheel && !record.owner) {
        Debug::LogWarning("WheelCollider on '" + collider.gameObject().name +
                          "' has no RigidBody above it; it does nothing");
    }
    if (record.standalone() && !record.wheel) PlaceStandalone(state, record);
    record.transformCount = collider.transform().changeCount();
}

// Switches a body between kinematic and dynamic. BuildBody calls it before adding the body,
// because the pair filter reads record.isKinematic as soon as the body enters the broadphase.
void ApplyBodyFlags(BodyRecord& record, btRigidBody& body, const RigidBody& component) {
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (component.isKinematic) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(flags);
        // Bullet's normal state change is ignored while deactivation is disabled, so the state
        // must be forced or a formerly kinematic body could never sleep again.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    record.isKinematic = component.isKinematic;
}

// Rebuilds a body from its current colliders: out of the world, compound refilled, flags and mass
// set, then back in with a fresh group and mask. The Bullet body and compound are kept between
// builds, so velocity survives a change of colliders.
void BuildBody(WorldState& state, BodyRecord& record) {
    RigidBody& component = *record.component;
    RemoveBody(state, record);
    if (!record.compound) record.compound = std::make_unique<btCompoundShape>();
    btCompoundShape& compound = *record.compound;
    // Bullet fills a removed slot with the last child, so going from the end leaves the remaining
    // indices valid.
    for (int i = compound.getNumChildShapes() - 1; i >= 0; --i) compound.removeChildShapeByIndex(i);
    record.children.clear();
    record.group = 0;
    record.mask = 0;
    // Only a placeholder: the real child transforms depend on the centre of mass, which is known
    // once all children are listed, and RebuildMassProperties writes them.
    const btTransform identity = btTransform::getIdentity();
    for (ColliderRecord* child : record.colliders) {
        if (child->removed || child->wheel || child->trigger || !child->shape) continue;
        ComputeLocalPose(*child, child->localPosition, child->localRotation);
        child->transformCount = child->component->transform().changeCount();
        compound.addChildShape(identity, child->shape.get());
        // Must stay in step with addChildShape, since RebuildMassProperties uses an index in this
        // list as the compound's child index.
        record.children.push_back(child);
        // Bullet has one group and mask per body, so they are the union over its children.
        // Children on layers 2 and 5 give group 4 | 32 = 36, and the body meets whatever either
        // layer accepts.
        record.group |= 1 << child->layer;
        record.mask |= state.matrix.Row(child->layer);
    }
    // With no solid children the body would have an empty group and mask and pair with nothing, so
    // its own object's layer is used.
    if (record.children.empty()) {
        const int layer = std::clamp(component.gameObject().layer, 0, 31);
        record.group = 1 << layer;
        record.mask = state.matrix.Row(layer);
    }
    const bool firstBuild = !record.body;
    if (firstBuild) {
        // A centre set by hand would be overwritten by the automatic one, so it turns that off.
        // This is tested on the first build only, because later the field may hold a computed
        // value.
        if (component.centerOfMass != Vector3(0.0f)) component.automaticCenterOfMass = false;
        // The mass of 1 is temporary and is replaced by RebuildMassProperties below. There is no
        // motion state, so poses are set directly on the body.
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &compound);
        record.body = std::make_unique<btRigidBody>(info);
        record.body->setUserPointer(&record);
        record.body->setUserIndex(kBodyRecord);
        // Without this flag addRigidBody would give the body the world's gravity; it is set per
        // body further down instead.
        record.body->setFlags(record.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        record.body->setSleepingThresholds(kSleepLinearSpeed, kSleepAngularSpeed);
    }
    btRigidBody& body = *record.body;
    body.setCollisionShape(&compound);
    ApplyBodyFlags(record, body, component);
    RebuildMassProperties(record);
    auto& pending = Access::Pending(component);
    // The first build always takes the pending velocity. Later builds take it only if one was set,
    // so a plain rebuild does not overwrite the body's current motion.
    if (firstBuild || pending.hasVelocity) body.setLinearVelocity(ToBullet<btVector3>(pending.velocity));
    if (firstBuild || pending.hasAngularVelocity)
        body.setAngularVelocity(ToBullet<btVector3>(pending.angularVelocity));
    pending.hasVelocity = pending.hasAngularVelocity = false;
    state.world->addRigidBody(&body, record.group, record.mask);
    record.useGravity = component.useGravity;
    // Bullet turns this acceleration into a force using the body's mass, so it must follow the
    // mass setup.
    body.setGravity(component.useGravity ? ToBullet<btVector3>(state.gravity) : btVector3(0, 0, 0));
    record.drag = record.angularDrag = -1.0f;
    record.inWorld = true;
    record.structureDirty = false;
    record.sprungMassDirty = true;
}

}  // namespace

// Defined here, where the Bullet types are complete, so that the records' owning pointers can
// delete them.
ColliderRecord::ColliderRecord() = default;
ColliderRecord::~ColliderRecord() = default;
BodyRecord::BodyRecord() = default;
BodyRecord::~BodyRecord() = default;

WorldState::WorldState(Scene& owner) : scene(owner), matrix(LayerCollisionMatrix::Load()) {
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<ReservingDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    ReservePairs(*broadphase->getOverlappingPairCache(), *dispatcher, kReservedPairs);
    solver = std::make_unique<ReservingSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get());
    filter = std::make_unique<PairFilter>();
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    // Bullet then refreshes bounds only for active objects. Code that moves a sleeping or static
    // object must call updateSingleAabb itself, as the pose functions below do.
    world->setForceUpdateAllAabbs(false);
    world->setGravity(ToBullet<btVector3>(gravity));
}

// The world holds raw pointers to the records' objects, so those leave it before the records are
// freed. The Bullet parts then go in reverse order of creation.
WorldState::~WorldState() {
    for (const auto& record : colliders) RemoveObject(*this, *record);
    for (const auto& record : bodies) RemoveBody(*this, *record);
    previousTouching.clear();
    colliders.clear();
    bodies.clear();
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    configuration.reset();
}

// The search starts at the collider's own object and climbs to the root. A body that is disabled
// or not registered is passed over, so the collider can belong to one higher up.
RigidBody* FindOwningBody(const Collider& collider) {
    for (Transform* node = &collider.transform(); node; node = node->parent()) {
        RigidBody* body = node->gameObject().GetComponent<RigidBody>();
        if (body && body->isActiveAndEnabled() && Access::Record(*body)) return body;
    }
    return nullptr;
}

// Only creates the record; Bullet objects appear at the next Flush. Registering twice is a no-op.
// The component keeps a raw pointer to the record, which stays valid when the vector grows because
// the vector owns records through unique_ptr.
void RegisterCollider(WorldState& state, Collider& collider) {
    if (Access::Record(collider)) return;
    auto record = std::make_unique<ColliderRecord>();
    record->world = &state;
    record->component = &collider;
    record->wheel = dynamic_cast<WheelCollider*>(&collider);
    record->sequence = state.nextSequence++;
    if (record->wheel) {
        // A wheel starts fully extended and off the ground; a negative suspension distance counts
        // as zero.
        Access::Extension(*record->wheel) = std::max(0.0f, record->wheel->suspensionDistance);
        Access::Grounded(*record->wheel) = false;
    }
    Access::Record(collider) = record.get();
    state.colliders.push_back(std::move(record));
    state.buildPending = true;
}

// Cuts the links between component and record, so the component may go away while the record waits
// for Flush. From here on component is null, which is why the loops test removed before using it.
void UnregisterCollider(ColliderRecord& record) {
    if (record.component) Access::Record(*record.component) = nullptr;
    if (record.wheel) Access::Grounded(*record.wheel) = false;
    record.component = nullptr;
    record.wheel = nullptr;
    record.removed = true;
    record.world->removalPending = true;
    record.world->buildPending = true;
}

// Besides creating the record it marks ownership dirty, because existing colliders below this body
// may now belong to it.
void RegisterBody(WorldState& state, RigidBody& body) {
    if (Access::Record(body)) return;
    auto record = std::make_unique<BodyRecord>();
    record->world = &state;
    record->component = &body;
    record->sequence = state.nextSequence++;
    Access::Record(body) = record.get();
    state.bodies.push_back(std::move(record));
    state.ownershipDirty = true;
    state.buildPending = true;
}

void UnregisterBody(BodyRecord& record) {
    if (record.component) {
        // Keep the motion for a body that is enabled again later.
        auto& pending = Access::Pending(*record.component);
        // Kinematic bodies are left out, so any velocity already pending on the component stays as
        // it was.
        if (record.body && !record.isKinematic) {
            pending.velocity = FromBullet(record.body->getLinearVelocity());
            pending.angularVelocity = FromBullet(record.body->getAngularVelocity());
            pending.hasVelocity = pending.hasAngularVelocity = true;
        }
        Access::Record(*record.component) = nullptr;
    }
    record.component = nullptr;
    record.removed = true;
    // The body's colliders must look for another owner, or become standalone, at the next Flush.
    record.world->ownershipDirty = true;
    record.world->removalPending = true;
    record.world->buildPending = true;
}

namespace {

// Room for a crowded step's pairs, contacts and wheels, so the step's lists do not grow in play.
void ReserveScratch(WorldState& state) {
    const std::size_t colliders = state.colliders.size();
    const std::size_t bodies = state.bodies.size();
    constexpr std::size_t kPointsPerManifold = 4;
    state.touching.reserve(colliders * 2);
    state.previousTouching.reserve(colliders * 2);
    state.changes.reserve(colliders * 2);
    state.contactEvents.reserve(bodies * 8);
    state.rawContacts.reserve(bodies * 8 * kPointsPerManifold);
    state.scratchContacts.reserve(kPointsPerManifold);
    std::size_t wheels = 0;
    // Takes the largest wheel count on a single body, not the sum: bodies with 4 and 6 wheels
    // reserve 6.
    for (const auto& record : state.bodies) wheels = std::max(wheels, record->wheels.size());
    state.wheelContacts.reserve(wheels);
    state.sprungScratch.reserve(wheels);
    state.sprungPositions.reserve(wheels);
    // Ray candidates: at most every object; the tree walk holds at most every tree node.
    for (RayCandidates* candidates : {&state.wheelCandidates, &state.rayCandidates}) {
        candidates->leaves.reserve(colliders + bodies);
        // A binary tree with n leaves has 2n - 1 nodes, so twice the object count is enough.
        candidates->stack.reserve(2 * (colliders + bodies));
    }
    // The casts hold because the WorldState constructor creates exactly these two types.
    static_cast<ReservingSolver&>(*state.solver).Reserve(static_cast<int>(bodies));
    static_cast<ReservingDispatcher&>(*state.dispatcher).Reserve(static_cast<int>(bodies) * 8);
}

}  // namespace

// Applies all pending changes in a fixed order: removed objects leave the world, owners are
// settled, colliders are built, then bodies. Colliders come before bodies because they create the
// shapes and set the structureDirty flags that BuildBody needs. With none of the three flags set
// it returns at once, so marking a record dirty is not enough without buildPending.
void Flush(WorldState& state) {
    if (!state.buildPending && !state.removalPending && !state.ownershipDirty) return;
    DropRemoved(state);
    ResolveOwners(state);
    for (const auto& record : state.colliders) {
        if (!record->removed && (record->shapeDirty || record->placementDirty)) BuildCollider(state, *record);
    }
    for (const auto& record : state.bodies) {
        if (record->removed) continue;
        // BuildBody recomputes the mass properties itself, so a body dirty in both ways is handled
        // once.
        if (record->structureDirty)
            BuildBody(state, *record);
        else if (record->massDirty)
            RebuildMassProperties(*record);
    }
    state.buildPending = false;
    // While events are being dispatched the removed records are kept. removalPending then stays
    // true, so a later Flush frees them.
    if (state.removalPending && state.dispatching == 0) FreeRemoved(state);
    ReserveScratch(state);
}

// Works out the centre of mass, moves the compound's children around it, then sets mass, inertia
// and pose. The body, compound and children list must exist, so BuildBody has to have run once.
void RebuildMassProperties(BodyRecord& record) {
    RigidBody& component = *record.component;
    btRigidBody& body = *record.body;
    btCompoundShape& compound = *record.compound;
    // Averages child positions weighted by volume: volume 1 at x = 0 and volume 3 at x = 4 give 12
    // / 4 = 3. With no volume at all the centre is the body's origin, which avoids dividing by
    // zero.
    if (component.automaticCenterOfMass) {
        Vector3 weighted(0.0f);
        float volume = 0.0f;
        for (const ColliderRecord* child : record.children) {
            weighted += child->localPosition * child->volume;
            volume += child->volume;
        }
        component.centerOfMass = volume > 0.0f ? weighted / volume : Vector3(0.0f);
    }
    record.centerOfMass = component.centerOfMass;
    for (std::size_t i = 0; i < record.children.size(); ++i) {
        const ColliderRecord& child = *record.children[i];
        // Bullet puts a body's origin at its centre of mass, so each child shifts back by it: a
        // child at x = 4 with the centre at 3 ends up at 1.
        btTransform local(ToBulletRotation<btQuaternion>(child.localRotation),
                          ToBullet<btVector3>(child.localPosition - record.centerOfMass));
        // Passing false puts off the bounds update, which is then done once after the loop.
        compound.updateChildTransform(static_cast<int>(i), local, false);
    }
    compound.recalculateLocalAabb();
    const float mass = std::max(component.mass, kMinimumMass);
    // Fallback for a body with no solid shapes: the inertia of a solid cube with sides of 1, so a
    // mass of 6 gives 1 on each axis.
    btVector3 inertia(mass / 6.0f, mass / 6.0f, mass / 6.0f);
    // Bullet derives a compound's inertia from its local bounds, so this must follow
    // recalculateLocalAabb.
    if (!record.children.empty()) compound.calculateLocalInertia(mass, inertia);
    if (component.isKinematic)
        body.setMassProps(0.0f, btVector3(0, 0, 0));
    else
        body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    record.mass = component.mass;
    // The object's transform is authoritative: the body's frame is its pose shifted to the centre.
    const Transform& transform = component.transform();
    const Quaternion rotation = transform.rotation();
    // The centre is turned by the object's rotation first. An unrotated object at (10, 0, 0) with
    // its centre at (0, 0.5, 0) puts the body at (10, 0.5, 0).
    const btTransform pose(ToBulletRotation<btQuaternion>(rotation),
                           ToBullet<btVector3>(transform.position() + rotation * record.centerOfMass));
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    // During BuildBody the body is out of the world and gets its bounds when added. This matters
    // for a mass-only change, where a sleeping body's bounds would otherwise stay in the old
    // place.
    if (record.inWorld) record.world->world->updateSingleAabb(&body);
    record.transformCount = transform.changeCount();
    record.massDirty = false;
    record.sprungMassDirty = true;
}

// Copies the transform to a collider that has its own object, with the shape's centre offset
// applied in world space. Bounds are refreshed only for an object already in the world;
// PlaceStandalone calls this just before adding.
void UpdateStandalonePose(WorldState& state, ColliderRecord& record) {
    if (!record.object) return;
    const Transform& transform = record.component->transform();
    const btTransform pose(ToBulletRotation<btQuaternion>(transform.rotation()),
                           ToBullet<btVector3>(transform.TransformPoint(record.applied.center)));
    record.object->setWorldTransform(pose);
    record.object->setInterpolationWorldTransform(pose);
    if (record.inWorld) state.world->updateSingleAabb(record.object.get());
    record.transformCount = transform.changeCount();
}

// Gives the collider's pose relative to its body's object, before any shift for the centre of
// mass. The owner must be set. Only the body's position and rotation are undone, so its scale
// stays in the offset: a child 1 unit out under a body scaled by 2 lies at 2.
void ComputeLocalPose(const ColliderRecord& record, Vector3& position, Quaternion& rotation) {
    const Transform& collider = record.component->transform();
    const Transform& body = record.owner->component->transform();
    const Quaternion inverse = glm::inverse(body.rotation());
    position = inverse * (collider.TransformPoint(record.applied.center) - body.position());
    // Normalizing keeps rounding errors in the product from reaching Bullet, which expects unit
    // quaternions.
    rotation = glm::normalize(inverse * collider.rotation());
}

}  // namespace platform::physics_detail

namespace platform {

// The Bullet world exists from here on but is empty until components register and Flush runs.
PhysicsWorld::PhysicsWorld(Scene& scene) : _state(std::make_unique<physics_detail::WorldState>(scene)) {}

}  // namespace platform
