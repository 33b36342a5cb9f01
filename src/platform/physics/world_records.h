// Internal to the physics module: the records the world keeps for each registered body and collider,
// the world's state, and the stages of a fixed step, implemented across the world_*.cpp files.
// Bullet types are only forward-declared here; the .cpp files include Bullet.
//
// Records live until the world's next flush after they are unregistered (component null, removed
// set), so callbacks and queries in between can still see and skip them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/object/math.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/layer_collision_matrix.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"

class btDbvtBroadphase;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btStridingMeshInterface;
struct btDbvtNode;
struct btOverlapFilterCallback;

namespace platform {

class Scene;

namespace physics_detail {

struct BodyRecord;
struct WorldState;

// Stored in each Bullet object's user index, with the record as its user pointer.
enum RecordKind : int { kColliderRecord = 1, kBodyRecord = 2 };

struct ColliderRecord {
    ColliderRecord();
    ~ColliderRecord();

    WorldState* world = nullptr;
    Collider* component = nullptr;
    WheelCollider* wheel = nullptr;
    BodyRecord* owner = nullptr;
    std::uint32_t sequence = 0;
    bool removed = false;
    // The Bullet shape must be (re)created, or the record re-placed (standalone object or child).
    bool shapeDirty = true;
    bool placementDirty = true;

    // What was last applied.
    ShapeDescription applied;
    Vector3 appliedScale{1.0f};
    int layer = 0;
    bool trigger = false;
    std::uint32_t transformCount = 0;
    // The parent the owner was resolved under: a re-parented collider looks for its body again.
    const Transform* parent = nullptr;
    // Pose in the owner's frame (its object's origin and rotation), centre offset included.
    Vector3 localPosition{0.0f};
    Quaternion localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float volume = 0.0f;

    std::shared_ptr<CollisionMesh> mesh;
    std::unique_ptr<btStridingMeshInterface> meshInterface;
    std::unique_ptr<btCollisionShape> shape;
    // A static or trigger collider's own object; solid colliders of a body are compound children.
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;

    bool standalone() const { return owner == nullptr || trigger; }
};

struct BodyRecord {
    BodyRecord();
    ~BodyRecord();

    WorldState* world = nullptr;
    RigidBody* component = nullptr;
    std::uint32_t sequence = 0;
    bool removed = false;
    // Compound membership, flags or layers changed: rebuild the compound and re-add the body.
    bool structureDirty = true;
    // Child poses, shapes or the centre of mass changed: recompute mass properties in place.
    bool massDirty = true;

    // Every collider this body owns; its solid ones in compound order; its wheels.
    std::vector<ColliderRecord*> colliders;
    std::vector<ColliderRecord*> children;
    std::vector<ColliderRecord*> wheels;

    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    bool inWorld = false;
    int group = 0;
    int mask = 0;

    // What was last applied.
    float mass = 0.0f;
    float drag = -1.0f;
    float angularDrag = -1.0f;
    bool useGravity = true;
    bool isKinematic = false;
    Vector3 centerOfMass{0.0f};
    std::uint32_t transformCount = 0;
    // A kinematic body moved by MovePosition/MoveRotation: write its transform after the step.
    bool writeKinematicPose = false;
    bool sprungMassDirty = true;
};

// A touching trigger pair, a (lower sequence first), keyed for sorting and diffing.
struct TouchPair {
    std::uint64_t key = 0;
    ColliderRecord* a = nullptr;
    ColliderRecord* b = nullptr;
};

// One manifold's contact between two solid colliders: its points are rawContacts[first, first+count).
struct ContactEvent {
    ColliderRecord* a = nullptr;
    ColliderRecord* b = nullptr;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

struct RawContact {
    Vector3 point{0.0f};
    // Points from b towards a.
    Vector3 normal{0.0f};
    float separation = 0.0f;
    float impulse = 0.0f;
};

// A grounded wheel during one step's tyre solve (wheel_solver.cpp).
struct WheelContact {
    ColliderRecord* record = nullptr;
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    Vector3 forward{0.0f};
    Vector3 side{0.0f};
    // Contact point relative to the body's centre of mass.
    Vector3 arm{0.0f};
    Vector3 groundVelocity{0.0f};
    btRigidBody* groundBody = nullptr;
    float radius = 0.0f;
    float inertia = 0.0f;
    float spin = 0.0f;
    float suspension = 0.0f;
    float boundForward = 0.0f;
    float boundSide = 0.0f;
    float boundBrake = 0.0f;
    float massForward = 0.0f;
    float massSide = 0.0f;
    float impulseForward = 0.0f;
    float impulseSide = 0.0f;
    float impulseBrake = 0.0f;
    // Whether each direction skids (slip past the curve's extremum), and the extremum slips.
    bool skidForward = false;
    bool skidSide = false;
    float extremumForward = 0.0f;
    float extremumSide = 0.0f;
};

// The broadphase leaves whose volumes meet a box, in the order the broadphase's own ray test
// visits them, so the rays inside the box (a car's wheel rays) skip walking the trees each.
struct RayCandidates {
    std::vector<const btDbvtNode*> leaves;
    std::vector<const btDbvtNode*> stack;
};

struct WorldState {
    explicit WorldState(Scene& owner);
    ~WorldState();

    Scene& scene;
    LayerCollisionMatrix matrix;
    Vector3 gravity{0.0f, -9.81f, 0.0f};

    std::unique_ptr<btCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;

    // In registration order, which is the order everything is built, stepped and reported in.
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::uint32_t nextSequence = 1;
    bool ownershipDirty = false;
    bool buildPending = false;
    bool removalPending = false;
    int dispatching = 0;

    std::vector<TouchPair> touching;
    std::vector<TouchPair> previousTouching;
    std::vector<TouchPair> changes;
    std::vector<ContactEvent> contactEvents;
    std::vector<RawContact> rawContacts;
    std::vector<ContactPoint> scratchContacts;
    std::vector<WheelContact> wheelContacts;
    std::vector<WheelCollider*> sprungScratch;
    std::vector<Vector2> sprungPositions;
    RayCandidates wheelCandidates;
    RayCandidates rayCandidates;
};

// Private members of the components, for the world's stages.
struct Access {
    static ColliderRecord*& Record(Collider& collider) { return collider._record; }
    static BodyRecord*& Record(RigidBody& body) { return body._record; }
    static RigidBody::Pending& Pending(RigidBody& body) { return body._pending; }
    static float& AngularVelocity(WheelCollider& wheel) { return wheel._angularVelocity; }
    static float& RotationAngle(WheelCollider& wheel) { return wheel._rotationAngle; }
    static float& Extension(WheelCollider& wheel) { return wheel._extension; }
    static float& SprungMass(WheelCollider& wheel) { return wheel._sprungMass; }
    static bool& Grounded(WheelCollider& wheel) { return wheel._grounded; }
    static WheelHit& Hit(WheelCollider& wheel) { return wheel._hit; }
    static Vector3& RayStart(WheelCollider& wheel) { return wheel._rayStart; }
    static Vector3& RayEnd(WheelCollider& wheel) { return wheel._rayEnd; }
};

// A ray query and its closest hit.
struct RayQuery {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, -1.0f, 0.0f};  // unit length
    float maxDistance = 0.0f;
    int layerMask = -1;
    bool queryTriggers = false;
    const BodyRecord* ignoreBody = nullptr;
};
struct RayResult {
    float distance = 0.0f;
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    ColliderRecord* collider = nullptr;
};

// Registration (world_build.cpp). Unregistering marks the record removed; the next flush frees it.
void RegisterCollider(WorldState& state, Collider& collider);
void UnregisterCollider(ColliderRecord& record);
void RegisterBody(WorldState& state, RigidBody& body);
void UnregisterBody(BodyRecord& record);

// Stages of a step.
void Flush(WorldState& state);                                              // world_build.cpp
void DetectChanges(WorldState& state);                                      // world_sync.cpp
void ApplyInputs(WorldState& state, float deltaTime);                       // world_sync.cpp
void StepWheels(WorldState& state, float deltaTime);                        // wheel_solver.cpp
void WriteBack(WorldState& state);                                          // world_sync.cpp
void ReportEvents(WorldState& state);                                       // world_events.cpp
bool CastRay(WorldState& state, const RayQuery& query, RayResult& result);  // world_raycast.cpp
// world_raycast.cpp: the leaves whose volumes meet [min, max] (give or take rounding); and CastRay
// among them only, the same hit as CastRay for a ray inside the box while nothing moves between.
void GatherRayCandidates(const WorldState& state, const Vector3& min, const Vector3& max,
                         RayCandidates& candidates);
bool CastRayAmong(const RayQuery& query, const RayCandidates& candidates, RayResult& result);

// Shared by the stages (world_build.cpp).
RigidBody* FindOwningBody(const Collider& collider);
void RebuildMassProperties(BodyRecord& record);
void UpdateStandalonePose(WorldState& state, ColliderRecord& record);
// The collider's pose in its owner's frame, and its scaled shape parameters, from the transforms.
void ComputeLocalPose(const ColliderRecord& record, Vector3& position, Quaternion& rotation);
Vector3 AbsoluteScale(const Collider& collider);

// Conversions, instantiated in the .cpp files where the Bullet types are complete.
template <class BulletVector>
BulletVector ToBullet(const Vector3& v) {
    return BulletVector(v.x, v.y, v.z);
}
template <class BulletVector>
Vector3 FromBullet(const BulletVector& v) {
    return Vector3(v.x(), v.y(), v.z());
}
template <class BulletQuaternion>
BulletQuaternion ToBulletRotation(const Quaternion& q) {
    return BulletQuaternion(q.x, q.y, q.z, q.w);
}
template <class BulletQuaternion>
Quaternion FromBulletRotation(const BulletQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

}  // namespace physics_detail
}  // namespace platform
