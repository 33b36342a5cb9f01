// Bodies: falling and resting, force modes, transform and body sync, kinematic moves, centre of mass,
// compound bodies and run-time convex colliders.
#include <gtest/gtest.h>

#include "physics_scene.h"
#include "platform/object/scene_manager.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "support/engine_fixture.h"

using namespace platform;
using physicstest::LoadArena;
using physicstest::MakeBox;

namespace {

class BodyTest : public EngineTest {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs without the arena
    // its boxes rest on.
    void SetUp() override { ASSERT_NE(LoadArena(), nullptr); }
};

TEST_F(BodyTest, FallsAndComesToRestOnTheGround) {
    GameObject& box = MakeBox(scene(), "Box", {0, 5, 0}, {1, 1, 1}, 2.0f);
    auto* body = box.GetComponent<RigidBody>();
    engine.RunFrames(10);
    EXPECT_LT(box.transform().position().y, 5.0f);
    EXPECT_LT(body->velocity().y, 0.0f);
    engine.RunFrames(190);
    // The box is one unit high, so at rest its centre is half a unit above the ground at y = 0.
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(body->velocity()), 0.01f);
    EXPECT_TRUE(engine.RunUntil([&] { return body->IsSleeping(); }, 300));
    const Vector3 rested = box.transform().position();
    engine.RunFrames(50);
    // Compared exactly, not within a tolerance: a sleeping body must not drift at all.
    EXPECT_EQ(box.transform().position(), rested);
}

struct ForceCase {
    ForceMode mode;
    float mass;
    float expectedVelocity;  // after one step from rest, for a push of 10 along x
};

TEST_F(BodyTest, ForceModesApplyAtTheNextStepWithTheirMassRule) {
    const float dt = Time::fixedDeltaTime();
    // VelocityChange and Acceleration ignore mass, Impulse and Force divide by it, and the two
    // continuous modes are scaled by the step. A push of 10 as an Impulse gives 10 / 0.5 = 20 or
    // 10 / 50 = 0.2; as a Force on mass 2, with a step of 0.02, it gives 10 / 2 * 0.02 = 0.1.
    const ForceCase cases[] = {
        {ForceMode::VelocityChange, 0.5f, 10.0f},    {ForceMode::VelocityChange, 50.0f, 10.0f},
        {ForceMode::Impulse, 0.5f, 20.0f},           {ForceMode::Impulse, 50.0f, 0.2f},
        {ForceMode::Force, 2.0f, 10.0f / 2.0f * dt}, {ForceMode::Acceleration, 50.0f, 10.0f * dt},
    };
    for (const ForceCase& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(static_cast<int>(c.mode)) + " mass " + std::to_string(c.mass));
        GameObject& box = MakeBox(scene(), "Box", {0, 10, 0}, {1, 1, 1}, c.mass);
        auto* body = box.GetComponent<RigidBody>();
        body->useGravity = false;
        engine.RunFrames(1);
        body->AddForce({10, 0, 0}, c.mode);
        EXPECT_EQ(body->velocity().x, 0.0f) << "applied before the next step";
        engine.RunFrames(1);
        EXPECT_NEAR(body->velocity().x, c.expectedVelocity, 1e-4f);
        engine.RunFrames(1);
        EXPECT_NEAR(body->velocity().x, c.expectedVelocity, 1e-4f) << "applied once";
        // Each case spawns its box at the same spot, so the old one has to go at once or the next
        // would start overlapping it.
        DestroyImmediate(&box);
    }
}

TEST_F(BodyTest, TransformMovedByGameCodeTeleportsTheBodyAndKeepsItsVelocity) {
    GameObject& box = MakeBox(scene(), "Box", {0, 0.5f, 0}, {1, 1, 1}, 1.0f);
    auto* body = box.GetComponent<RigidBody>();
    engine.RunFrames(5);
    body->SetVelocity({3, 0, 0});
    box.transform().SetPosition({5, 10, 5});
    engine.RunFrames(1);
    // The body starts from the new position and then moves one step with its old velocity: 5 + 3 *
    // 0.02 = 5.06. The looser tolerance on y leaves room for one step of falling.
    EXPECT_NEAR(box.transform().position().x, 5.0f + 3.0f * Time::fixedDeltaTime(), 1e-3f);
    EXPECT_NEAR(box.transform().position().y, 10.0f, 0.01f);
    EXPECT_NEAR(body->velocity().x, 3.0f, 1e-3f);
}

TEST_F(BodyTest, KinematicBodyFollowsMovePositionAndPushesDynamicBodies) {
    GameObject& pusher = MakeBox(scene(), "Pusher", {-3, 1, 0}, {1, 2, 4}, 1.0f);
    auto* body = pusher.GetComponent<RigidBody>();
    body->isKinematic = true;
    GameObject& crate = MakeBox(scene(), "Crate", {0, 0.5f, 0}, {1, 1, 1}, 1.0f);
    engine.RunFrames(5);
    for (int i = 0; i < 100; ++i) {
        // The target is built from the current position, so a frame must run after each call for
        // the moves to add up. 100 moves of 0.05 take the pusher from -3 to 2.
        body->MovePosition(pusher.transform().position() + Vector3(0.05f, 0, 0));
        engine.RunFrames(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(pusher.transform().position().y, 1.0f, 1e-4f) << "gravity does not move a kinematic body";
    // The pusher's front face starts at -2.5 and the crate's near face at -0.5, so they meet after
    // about 40 moves. At the end the front face is at 2.5, which puts the centre of a crate
    // touching it near 3; the bound of 2.4 is deliberately loose.
    EXPECT_GT(crate.transform().position().x, 2.4f) << "the crate was pushed ahead";
}

TEST_F(BodyTest, CentreOfMassIsAutomaticUntilSet) {
    GameObject& root = scene().CreateGameObject("Root");
    root.transform().SetPosition({0, 3, 0});
    auto& body = root.AddComponent<RigidBody>();
    // Without gravity the root stays at y = 3, so the world positions below depend on the centre
    // of mass alone.
    body.useGravity = false;
    GameObject& child = scene().CreateGameObject("Child", &root.transform());
    child.transform().SetLocalPosition({0, 0, 2});
    child.AddComponent<BoxCollider>();
    engine.RunFrames(1);
    // The centre is in the root's local space. The only collider sits on the child at z = 2, so
    // the computed centre lands there and not at the root's origin.
    EXPECT_NEAR(body.centerOfMass.z, 2.0f, 1e-5f);
    EXPECT_NEAR(body.worldCenterOfMass().z, 2.0f, 1e-4f);

    // This is a plain field write. The next frame picks it up and clears automaticCenterOfMass, so
    // the flag is checked after that frame. The world centre becomes 3 - 0.5 = 2.5.
    body.centerOfMass = {0, -0.5f, 0};
    engine.RunFrames(1);
    EXPECT_FALSE(body.automaticCenterOfMass);
    EXPECT_NEAR(body.worldCenterOfMass().y, 2.5f, 1e-4f);
    EXPECT_NEAR(root.transform().position().y, 3.0f, 1e-4f) << "moving the centre does not move the object";

    body.ResetCenterOfMass();
    engine.RunFrames(1);
    // After the reset the centre is computed from the colliders again and returns to z = 2.
    EXPECT_NEAR(body.centerOfMass.z, 2.0f, 1e-5f);
}

TEST_F(BodyTest, ChildCollidersFormOneCompoundBody) {
    GameObject& root = scene().CreateGameObject("Dumbbell");
    root.transform().SetPosition({0, 3, 0});
    root.AddComponent<RigidBody>().mass = 5.0f;
    // The spheres have no body of their own and belong to the one on the root. With radius 0.5 and
    // centres level with the root, the root comes to rest at y = 0.5.
    for (float x : {-1.0f, 1.0f}) {
        GameObject& end = scene().CreateGameObject(x < 0 ? "Left" : "Right", &root.transform());
        end.transform().SetLocalPosition({x, 0, 0});
        end.AddComponent<SphereCollider>().radius = 0.5f;
    }
    engine.RunFrames(200);
    EXPECT_NEAR(root.transform().position().y, 0.5f, 0.02f) << "rests on both spheres";
    EXPECT_NEAR(root.transform().position().x, 0.0f, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 5, 0}, {0, -1, 0}, hit));
    // The ray comes down at x = 1, over the right sphere. The hit names the child's collider,
    // while its rigidbody and transform are those of the root that carries the body.
    EXPECT_EQ(hit.collider->gameObject().name, "Right");
    EXPECT_EQ(hit.rigidbody, root.GetComponent<RigidBody>());
    EXPECT_EQ(hit.transform, &root.transform());
}

// A component standing in for a renderer that owns a mesh.
class MeshOwner final : public Component, public CollisionMeshSource {
public:
    // Starts as an empty mesh, so a test has to assign real geometry before a collider asks for
    // it.
    std::shared_ptr<CollisionMesh> mesh = std::make_shared<CollisionMesh>();
    std::shared_ptr<CollisionMesh> collisionMesh() const override { return mesh; }
};

// A unit octahedron: six vertices, eight faces wound outwards.
std::shared_ptr<CollisionMesh> Octahedron() {
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Three indices make a face. The first, 0 2 4, joins the +x, +y and +z tips; (b - a) x (c - a)
    // gives the normal (1, 1, 1), pointing away from the centre. Swapping two indices of a face
    // would turn it inwards.
    mesh->triangles = {0, 2, 4, 4, 2, 1, 1, 2, 5, 5, 2, 0, 4, 3, 0, 1, 3, 4, 5, 3, 1, 0, 3, 5};
    return mesh;
}

TEST_F(BodyTest, ConvexColliderAndBodyAddedAtRunTimeFallWhenMadeDynamic) {
    GameObject& prop = scene().CreateGameObject("Prop");
    prop.transform().SetPosition({0, 2, 0});
    prop.AddComponent<MeshOwner>().mesh = Octahedron();
    engine.RunFrames(2);
    // No mesh is assigned to the collider; it has to find one through the CollisionMeshSource on
    // the same object. The frames before this make the collider and body late additions to an
    // object already in the running scene.
    auto& collider = prop.AddComponent<MeshCollider>();
    collider.convex = true;
    auto& body = prop.AddComponent<RigidBody>();
    body.isKinematic = true;
    engine.RunFrames(20);
    EXPECT_NEAR(prop.transform().position().y, 2.0f, 1e-5f);
    EXPECT_TRUE(collider.sharedMesh) << "the collider took its object's mesh";
    // Clearing the flag on a body that has already been simulated as kinematic must be enough to
    // let it fall.
    body.isKinematic = false;
    engine.RunFrames(300);
    // The centre of this octahedron is 1 above the ground when it stands on a tip and about 0.58
    // when it lies on a face, so the bounds accept either pose.
    EXPECT_LT(prop.transform().position().y, 1.1f);
    EXPECT_GT(prop.transform().position().y, 0.5f) << "it rests on the ground, not through it";
}

TEST_F(BodyTest, ColliderReparentedUnderABodyMovesWithIt) {
    GameObject& body = MakeBox(scene(), "Body", {0, 5, 0}, {1, 1, 1}, 1.0f);
    // Made without a mass, so this box has a collider but no rigid body until it is parented under
    // one.
    GameObject& loose = MakeBox(scene(), "Loose", {3, 5, 0}, {1, 1, 1});
    engine.RunFrames(2);
    EXPECT_NEAR(loose.transform().position().y, 5.0f, 1e-5f) << "static on its own";
    loose.transform().SetParent(&body.transform());
    engine.RunFrames(20);
    EXPECT_LT(loose.transform().position().y, 4.5f);
    // The collider's owner is looked up through its parents, so after reparenting it reports the
    // body of the new parent.
    EXPECT_EQ(loose.GetComponent<BoxCollider>()->attachedRigidbody(), body.GetComponent<RigidBody>());
}

TEST_F(BodyTest, SleepingBodyWakesWhenWritten) {
    GameObject& box = MakeBox(scene(), "Box", {0, 0.5f, 0}, {1, 1, 1}, 1.0f);
    auto* body = box.GetComponent<RigidBody>();
    // Has to be fatal: if the body never fell asleep, the later checks would prove nothing about
    // waking it.
    ASSERT_TRUE(engine.RunUntil([&] { return body->IsSleeping(); }, 400));
    body->AddForce({0, 0, 4}, ForceMode::VelocityChange);
    engine.RunFrames(10);
    EXPECT_FALSE(body->IsSleeping());
    // At a speed of 4, ten steps of 0.02 seconds would cover 0.8 without friction; the bound of
    // 0.3 leaves room for sliding on the ground.
    EXPECT_GT(box.transform().position().z, 0.3f);
}

TEST_F(BodyTest, BodyKeptAcrossASceneChangeMovesToThePersistentWorld) {
    // The height keeps the box in free fall for the whole test, so the change of scene cannot be
    // mistaken for a landing.
    GameObject& box = MakeBox(scene(), "Kept", {0, 20, 0}, {1, 1, 1}, 1.0f);
    DontDestroyOnLoad(box);
    engine.RunFrames(5);
    const float before = box.transform().position().y;
    SceneManager::CreateScene("Next");
    engine.RunFrames(5);
    EXPECT_LT(box.transform().position().y, before - 0.1f) << "still falling";
    ASSERT_NE(SceneManager::PersistentScene().FindSystem<PhysicsWorld>(), nullptr);
    // The kept box is the only body expected here, so a count of 1 also shows that it was not
    // added twice.
    EXPECT_EQ(SceneManager::PersistentScene().FindSystem<PhysicsWorld>()->bodyCount(), 1);
    RaycastHit hit;
    // The ray starts 5 above the box and must reach it in the persistent scene's world, although
    // another scene is now active.
    ASSERT_TRUE(Physics::Raycast(box.transform().position() + Vector3(0, 5, 0), {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Kept");
}

}  // namespace
