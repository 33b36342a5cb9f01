// Trigger enter and exit: once each per pass, exactly while the shapes overlap, to both sides'
// objects and bodies' objects; no exit when a collider is deactivated or destroyed, an enter when a
// trigger appears over a body.
#include <cmath>

#include <gtest/gtest.h>

#include "physics_scene.h"
#include "platform/physics/mesh_collider.h"
#include "support/engine_fixture.h"

using namespace platform;
using physicstest::LoadArena;
using physicstest::MakeBox;
using physicstest::Recorder;

namespace {

// The recorder joins the zone before any frame has run, so it hears of the first enter. Tests
// either send a Mover through the zone or place a box on the ground inside it.
class TriggerTest : public EngineTest {
protected:
    void SetUp() override {
        GameObject* arena = LoadArena();
        ASSERT_NE(arena, nullptr);
        zone = &arena->transform().Find("Zone")->gameObject();
        zoneRecorder = &zone->AddComponent<Recorder>();
    }

    // A floating box body with a recorder, given a velocity.
    GameObject& Mover(const std::string& name, Vector3 position, Vector3 velocity) {
        GameObject& box = MakeBox(scene(), name, position, {1, 1, 1}, 1.0f);
        auto* body = box.GetComponent<RigidBody>();
        // Without gravity the box keeps its height and crosses the zone in a straight line.
        body->useGravity = false;
        body->SetVelocity(velocity);
        box.AddComponent<Recorder>();
        return box;
    }

    GameObject* zone = nullptr;
    Recorder* zoneRecorder = nullptr;
};

TEST_F(TriggerTest, PassThroughEntersAndExitsOnceOnBothSides) {
    // Starts 15 units before the zone's centre and moves along x. The final check at x = -20 needs
    // more than 25 units of travel, so the 200 frames must carry it out on the far side.
    GameObject& box = Mover("Box", {-45, 2, -30}, {10, 0, 0});
    engine.RunFrames(200);
    // Asserted before the entries are indexed. Exactly two also rules out repeated enters while
    // the box is inside.
    ASSERT_EQ(zoneRecorder->entries.size(), 2u);
    EXPECT_EQ(zoneRecorder->entries[0].kind, "enter");
    EXPECT_EQ(zoneRecorder->entries[0].other, "Box");
    EXPECT_EQ(zoneRecorder->entries[1].kind, "exit");
    const auto* boxRecorder = box.GetComponent<Recorder>();
    EXPECT_EQ(boxRecorder->Count("enter"), 1);
    EXPECT_EQ(boxRecorder->Count("exit"), 1);
    ASSERT_FALSE(boxRecorder->entries.empty());
    EXPECT_EQ(boxRecorder->entries.front().other, "Zone");
    EXPECT_GT(box.transform().position().x, -20.0f) << "a trigger does not stop the body";
}

TEST_F(TriggerTest, ColliderOnAChildReportsToItsObjectAndToTheBodysObject) {
    GameObject& car = scene().CreateGameObject("Car");
    car.transform().SetPosition({-45, 2, -30});
    auto& body = car.AddComponent<RigidBody>();
    body.useGravity = false;
    body.SetVelocity({10, 0, 0});
    auto& carRecorder = car.AddComponent<Recorder>();
    // The body is on the car and the collider on this child, so a single overlap has to reach
    // recorders on two objects.
    GameObject& agent = scene().CreateGameObject("Agent", &car.transform());
    agent.AddComponent<BoxCollider>();
    auto& agentRecorder = agent.AddComponent<Recorder>();
    engine.RunFrames(200);
    EXPECT_EQ(carRecorder.Count("enter"), 1);
    EXPECT_EQ(agentRecorder.Count("enter"), 1);
    EXPECT_EQ(carRecorder.Count("exit"), 1);
    ASSERT_FALSE(zoneRecorder->entries.empty());
    EXPECT_EQ(zoneRecorder->entries.front().other, "Agent") << "the zone hears of the collider, not the body";
}

TEST_F(TriggerTest, TwoCollidersOfOneObjectGiveTwoEnters) {
    GameObject& box = MakeBox(scene(), "Twin", {-30, 0.5f, -30}, {1, 1, 1}, 1.0f);
    // A second collider on the same object and body. Enters are counted for each collider, so the
    // zone hears two.
    box.AddComponent<SphereCollider>().center = {0, 0.5f, 0};
    engine.RunFrames(5);
    EXPECT_EQ(zoneRecorder->Count("enter"), 2);
    EXPECT_EQ(box.GetComponent<RigidBody>() != nullptr, true);
}

TEST_F(TriggerTest, DeactivatingTheTriggerReportsNoExitAndReactivatingReportsAnEnter) {
    GameObject& box = MakeBox(scene(), "Resting", {-30, 0.5f, -30}, {1, 1, 1}, 1.0f);
    auto& boxRecorder = box.AddComponent<Recorder>();
    // Asleep inside the volume: the re-enabled trigger must still find it.
    ASSERT_TRUE(engine.RunUntil([&] { return box.GetComponent<RigidBody>()->IsSleeping(); }, 400));
    ASSERT_EQ(zoneRecorder->Count("enter"), 1);

    zone->SetActive(false);
    // Gives a late exit time to show up; switching the trigger off does not count as the box
    // leaving it.
    engine.RunFrames(10);
    EXPECT_EQ(zoneRecorder->Count("exit"), 0);
    EXPECT_EQ(boxRecorder.Count("exit"), 0);

    zone->SetActive(true);
    engine.RunFrames(1);
    // The count is cumulative: one enter from before the switch and one after it.
    EXPECT_EQ(zoneRecorder->Count("enter"), 2) << "an enter at the next step";
    EXPECT_EQ(boxRecorder.Count("enter"), 2);
    // The overlap goes on, but no further enter may follow from it.
    engine.RunFrames(10);
    EXPECT_EQ(zoneRecorder->Count("enter"), 2);
}

TEST_F(TriggerTest, DisablingOrDestroyingTheBodyInsideReportsNoExit) {
    // The two boxes stand 4 units apart, so they do not touch each other while both are inside the
    // zone.
    GameObject& disabled = MakeBox(scene(), "Disabled", {-32, 0.5f, -30}, {1, 1, 1}, 1.0f);
    GameObject& destroyed = MakeBox(scene(), "Destroyed", {-28, 0.5f, -30}, {1, 1, 1}, 1.0f);
    engine.RunFrames(5);
    ASSERT_EQ(zoneRecorder->Count("enter"), 2);
    // Switches off only the collider; the object and its body stay, so the same box can come back
    // below.
    disabled.GetComponent<BoxCollider>()->SetEnabled(false);
    Destroy(&destroyed);
    engine.RunFrames(10);
    EXPECT_EQ(zoneRecorder->Count("exit"), 0);
    disabled.GetComponent<BoxCollider>()->SetEnabled(true);
    engine.RunFrames(1);
    // Two enters from the start and one for the collider switched on again. The destroyed box adds
    // nothing.
    EXPECT_EQ(zoneRecorder->Count("enter"), 3);
}

TEST_F(TriggerTest, ConvexMeshTriggerReportsExactlyWhileTheShapesOverlap) {
    // A 30 x 6 x 30 convex mesh volume, as the safe zones are, its faces at x = +-15.
    GameObject& volume = scene().CreateGameObject("Volume");
    volume.transform().SetPosition({0, 10, 0});
    volume.transform().SetLocalScale({15, 6, 15});
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1},
                      {-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}};
    mesh->triangles = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                       1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3, 3, 7, 4, 3, 4, 0};
    auto& collider = volume.AddComponent<MeshCollider>();
    collider.sharedMesh = AssetRef<CollisionMesh>(mesh);
    collider.convex = true;
    collider.isTrigger = true;
    auto& recorder = volume.AddComponent<Recorder>();
    // A unit box body stepped across it; the hull's 0.01 m margin widens the volume to 15.01.
    GameObject& box = MakeBox(scene(), "Box", {15.53f, 13, 0}, {1, 1, 1}, 1.0f);
    box.GetComponent<RigidBody>()->isKinematic = true;
    auto placeAt = [&](float x) {
        box.transform().SetPosition({x, 13, 0});
        engine.RunFrames(1);
    };
    placeAt(15.53f);
    EXPECT_EQ(recorder.Count("enter"), 0) << "2 cm apart";
    placeAt(15.49f);
    EXPECT_EQ(recorder.Count("enter"), 1) << "2 cm deep";
    for (float x : {10.0f, 0.0f, -15.49f}) {
        placeAt(x);
        EXPECT_EQ(recorder.Count("exit"), 0) << "inside at x = " << x;
    }
    placeAt(-15.53f);
    EXPECT_EQ(recorder.Count("exit"), 1) << "2 cm out";
    EXPECT_EQ(recorder.Count("enter"), 1);
}

// Pairs settled by a point test instead of a GJK query (a point deep in a hull, a sphere's centre near
// a box) must agree with the shapes wherever the point test could go wrong: past a hull face that cuts
// its bounding box's corner, in a hull scaled down, at a box's edge.
TEST_F(TriggerTest, DeepAndEdgeOverlapsAgreeWithTheShapes) {
    // An octagonal prism trigger of radius 0.8 m, its flats 0.74 m from the axis, from y = 10 to 10.5.
    GameObject& prism = scene().CreateGameObject("Prism");
    prism.transform().SetPosition({0, 10, 0});
    prism.transform().SetLocalScale({0.8f, 0.5f, 0.8f});
    auto mesh = std::make_shared<CollisionMesh>();
    for (int corner = 0; corner < 8; ++corner) {
        const float angle = (22.5f + 45.0f * static_cast<float>(corner)) * math::kDegToRad;
        for (float y : {0.0f, 1.0f}) mesh->vertices.push_back({std::cos(angle), y, std::sin(angle)});
    }
    for (int i = 1; i + 1 < 16; ++i) mesh->triangles.insert(mesh->triangles.end(), {0, i, i + 1});
    auto& hull = prism.AddComponent<MeshCollider>();
    hull.sharedMesh = AssetRef<CollisionMesh>(mesh);
    hull.convex = true;
    hull.isTrigger = true;
    auto& prismRecorder = prism.AddComponent<Recorder>();
    // A static 4 x 1 x 4 block, its top face at y = 31 and an edge along x = 2.
    MakeBox(scene(), "Block", {0, 30.5f, 0}, {4, 1, 4});
    struct Case {
        const char* where;
        Vector3 centre;  // of a sphere on a kinematic body
        float radius;
        bool trigger;  // the sphere is the trigger (against the block), else the prism is
        bool overlaps;
    };
    const Case cases[] = {
        {"deep in the prism", {0, 10.25f, 0}, 0.1f, false, true},
        {"inside, near a diagonal face", {0.48f, 10.25f, 0.48f}, 0.1f, false, true},
        {"in the prism's bounds, 11 cm past a diagonal face", {0.68f, 10.25f, 0.68f}, 0.1f, false, false},
        {"2 cm into the top", {0, 10.58f, 0}, 0.1f, false, true},
        {"2 cm above the block", {0, 31.32f, 0}, 0.3f, true, false},
        {"2 cm into the block", {0, 31.28f, 0}, 0.3f, true, true},
        {"5 cm off the block's edge, diagonally", {2.25f, 31.25f, 0}, 0.3f, true, false},
        {"deep in the block", {0, 30.5f, 0}, 0.3f, true, true},
    };
    for (const Case& c : cases) {
        GameObject& probe = scene().CreateGameObject("Probe");
        probe.transform().SetPosition(c.centre);
        probe.AddComponent<RigidBody>().isKinematic = true;
        auto& sphere = probe.AddComponent<SphereCollider>();
        sphere.radius = c.radius;
        sphere.isTrigger = c.trigger;
        auto& probeRecorder = probe.AddComponent<Recorder>();
        const int before = prismRecorder.Count("enter");
        engine.RunFrames(1);
        const int entered = c.trigger ? probeRecorder.Count("enter") : prismRecorder.Count("enter") - before;
        EXPECT_EQ(entered, c.overlaps ? 1 : 0) << c.where;
        DestroyImmediate(&probe);
        engine.RunFrames(1);
    }
}

TEST_F(TriggerTest, TriggerOnABodyEntersAndLeavesAnotherTrigger) {
    GameObject& sensor = MakeBox(scene(), "Sensor", {-30, 2, -30}, {1, 1, 1}, 1.0f);
    sensor.GetComponent<BoxCollider>()->isTrigger = true;
    sensor.GetComponent<RigidBody>()->isKinematic = true;
    engine.RunFrames(1);
    EXPECT_EQ(zoneRecorder->Count("enter"), 1);
    // 1 cm clear of the zone's face at x = -25: apart, though their bounds still overlap.
    sensor.transform().SetPosition({-24.49f, 2, -30});
    engine.RunFrames(1);
    EXPECT_EQ(zoneRecorder->Count("exit"), 1);
}

// Destroys its own object on the first enter; the same step's other callbacks must skip it safely.
class DestroyOnEnter final : public Component {
public:
    // The component is destroyed along with its object inside this call, so nothing may use its
    // members afterwards.
    void OnTriggerEnter(Collider&) override { DestroyImmediate(&gameObject()); }
};

TEST_F(TriggerTest, CallbacksMayDestroyWhatTheyAreTold) {
    GameObject& box = MakeBox(scene(), "Doomed", {-30, 0.5f, -30}, {1, 1, 1}, 1.0f);
    // The second collider makes two overlaps begin in the same step, so the first enter destroys
    // the object while another one is still pending.
    box.AddComponent<SphereCollider>().center = {0, 0.5f, 0};
    box.AddComponent<DestroyOnEnter>();
    engine.RunFrames(5);
    EXPECT_EQ(scene().Find("Doomed"), nullptr);
    EXPECT_EQ(zoneRecorder->Count("exit"), 0);
    // Only an upper limit is checked, because how many enters the zone hears depends on whether
    // its callbacks come before or after the one that destroys the box.
    EXPECT_LE(zoneRecorder->Count("enter"), 2);
}

TEST_F(TriggerTest, LayersThatDoNotCollideReportNothing) {
    auto& world = scene().System<PhysicsWorld>();
    const int water = LayerMask::NameToLayer("Water");
    // Switches off the pair of "Water" and layer 0. The test relies on the zone being on layer 0.
    world.SetLayerCollision(water, 0, false);
    GameObject& box = Mover("Swimmer", {-45, 2, -30}, {10, 0, 0});
    // Set before the first frame, so the box never moves on its original layer. It takes the same
    // course as in the pass-through test, so the empty lists come from the layers and not from
    // missing the zone.
    box.layer = water;
    engine.RunFrames(200);
    EXPECT_TRUE(zoneRecorder->entries.empty());
    EXPECT_TRUE(box.GetComponent<Recorder>()->entries.empty());
}

}  // namespace
