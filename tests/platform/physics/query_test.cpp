// Ray casts (layer masks, triggers, shapes, rays from inside) and contact reports.
#include <gtest/gtest.h>

#include "physics_scene.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "support/engine_fixture.h"

using namespace platform;
using physicstest::LoadArena;
using physicstest::MakeBox;
using physicstest::Recorder;

namespace {

// A fatal failure in SetUp keeps the test body from running, so the tests can rely on the arena
// being there.
class QueryTest : public EngineTest {
protected:
    void SetUp() override { ASSERT_NE(LoadArena(), nullptr); }
};

// One ray and what it should meet. The distance is in metres from the origin whatever the length
// of the direction, and is 0 in the rows that expect a miss, where it only sets the short reach.
struct RayCase {
    const char* what;
    Vector3 origin;
    Vector3 direction;
    int mask;
    bool triggers;
    const char* expected;  // name of the object hit, or "" for a miss
    float distance;
};

TEST_F(QueryTest, RaysRespectLayerMasksTriggersAndStartingInside) {
    // The box reaches from y = 0 to y = 2, so a ray from y = 5 meets it after 3 m, or the ground
    // after 5 m when its layer is masked out.
    GameObject& hidden = MakeBox(scene(), "Hidden", {0, 1, 10}, {2, 2, 2});
    // MakeBox has put it on "Default", so the layer is replaced before the first frame runs.
    hidden.layer = LayerMask::NameToLayer("Ignore Raycast");
    engine.RunFrames(4);  // long enough for the still objects to settle in the broadphase's fixed tree
    const int map = LayerMask::GetMask("Map", "Ramps");
    const int all = Physics::AllLayers;
    const RayCase cases[] = {
        {"ground on the map mask", {0, 5, 0}, {0, -1, 0}, map, false, "Ground", 5.0f},
        {"ground with the default layers",
         {0, 5, 0},
         {0, -2, 0},
         Physics::DefaultRaycastLayers,
         false,
         "Ground",
         5.0f},
        {"default layer only misses the ground",
         {0, 5, 0},
         {0, -1, 0},
         LayerMask::GetMask("Default"),
         false,
         "",
         0},
        {"crate before the ground", {-30, 5, 30}, {0, -1, 0}, all, false, "Crate", 3.0f},
        {"crate skipped by the map mask", {-30, 5, 30}, {0, -1, 0}, map, false, "Ground", 5.0f},
        {"trigger skipped by default", {-30, 10, -30}, {0, -1, 0}, all, false, "Ground", 10.0f},
        {"trigger hit when asked", {-30, 10, -30}, {0, -1, 0}, all, true, "Zone", 6.0f},
        {"from inside the crate", {-30, 1, 30}, {0, -1, 0}, all, false, "Ground", 1.0f},
        {"ignore-raycast layer skipped by default",
         {0, 5, 10},
         {0, -1, 0},
         Physics::DefaultRaycastLayers,
         false,
         "Ground",
         5.0f},
        {"ignore-raycast layer hit with every layer", {0, 5, 10}, {0, -1, 0}, all, false, "Hidden", 3.0f},
        {"too short", {0, 5, 0}, {0, -1, 0}, map, false, "", 0},
        {"zero direction", {0, 5, 0}, {0, 0, 0}, all, false, "", 0},
        {"ramp along its slope", {35, 5, 20}, {0, -1, 0}, LayerMask::GetMask("Ramps"), false, "Ramp", 4.0f},
    };
    // Each case as a long ray, which walks the broadphase trees, and as a short one just past the
    // hit, which tests only the objects near it.
    for (const RayCase& c : cases) {
        for (const float reach : {100.0f, c.distance + 1.0f}) {
            SCOPED_TRACE(std::string(c.what) + " within " + std::to_string(reach));
            RaycastHit hit;
            // This row needs a fixed limit: the ground is 5 m away, so 4 m must miss, while the
            // long reach of 100 would hit it. Both passes of the row therefore use the same
            // length.
            const float maxDistance = std::string(c.what) == "too short" ? 4.0f : reach;
            const bool found = Physics::Raycast(c.origin, c.direction, hit, maxDistance, c.mask, c.triggers);
            ASSERT_EQ(found, *c.expected != '\0');
            // The remaining checks read the hit, which is only meaningful when something was
            // found.
            if (!found) continue;
            EXPECT_EQ(hit.collider->gameObject().name, c.expected);
            EXPECT_NEAR(hit.distance, c.distance, 0.05f);
            // The point must lie on the ray at the reported distance. The row with direction (0,
            // -2, 0) shows why the direction is normalized: its hit is 5 m away, not 2.5. The zero
            // direction never gets here, as it expects a miss.
            EXPECT_NEAR(glm::length(hit.point - (c.origin + glm::normalize(c.direction) * hit.distance)),
                        0.0f, 1e-3f);
            // The arena's objects and the hidden box, made with no mass, carry no rigid body.
            EXPECT_EQ(hit.rigidbody, nullptr);
            EXPECT_EQ(hit.transform, &hit.collider->transform());
        }
    }
}

TEST_F(QueryTest, EveryShapeReportsItsSurfaceAndNormal) {
    GameObject& sphere = scene().CreateGameObject("Sphere");
    sphere.transform().SetPosition({0, 10, 0});
    sphere.AddComponent<SphereCollider>().radius = 1.0f;
    GameObject& capsule = scene().CreateGameObject("Capsule");
    // The roll of 90 degrees lays the capsule along X. Its height of 4 includes the round ends, so
    // it spans x = 3 to 7 with its top at y = 10.5; a ray along +X from x = 0 meets the end after
    // 3 m.
    capsule.transform().SetPositionAndRotation({5, 10, 0}, math::Euler(0, 0, 90));
    auto& capsuleCollider = capsule.AddComponent<CapsuleCollider>();
    capsuleCollider.radius = 0.5f;
    capsuleCollider.height = 4.0f;
    GameObject& scaled = MakeBox(scene(), "Scaled", {10, 10, 0}, {1, 1, 1});
    // The scale multiplies the unit box, so its half height is 2 and its top is at y = 12, 8 m
    // below a ray from y = 20.
    scaled.transform().SetLocalScale({2, 4, 2});
    scaled.transform().SetRotation(math::Euler(0, 45, 0));
    GameObject& ramp = scene().CreateGameObject("MeshRamp");
    ramp.transform().SetPosition({15, 10, 0});
    auto mesh = std::make_shared<CollisionMesh>();
    // The surface climbs from y = 0 at z = -1 to y = 1 at z = 1, so a ray down its middle meets it
    // at half height, y = 10.5.
    mesh->vertices = {{-1, 0, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 0, -1}};
    // The winding matters for the normal: the edges of the first triangle give the cross product
    // (0, 4, -2), which points up and back against the climb.
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    ramp.AddComponent<MeshCollider>().sharedMesh = AssetRef<CollisionMesh>(mesh);
    engine.RunFrames(1);

    struct ShapeCase {
        const char* name;
        Vector3 origin;
        Vector3 direction;
        float distance;
        Vector3 normal;
    };
    // Scales (0, 2, -1), the normal of a surface rising 1 in 2, to unit length.
    const float slope = 1.0f / std::sqrt(5.0f);
    const ShapeCase cases[] = {
        {"Sphere", {0, 20, 0}, {0, -1, 0}, 9.0f, {0, 1, 0}},
        {"Sphere", {-5, 10, 0}, {1, 0, 0}, 4.0f, {-1, 0, 0}},
        {"Capsule", {6.5f, 20, 0}, {0, -1, 0}, 9.5f, {0, 1, 0}},
        {"Capsule", {5, 20, 0}, {0, -1, 0}, 9.5f, {0, 1, 0}},
        {"Capsule", {0, 10, 0}, {1, 0, 0}, 3.0f, {-1, 0, 0}},
        {"Scaled", {10, 20, 0}, {0, -1, 0}, 8.0f, {0, 1, 0}},
        {"MeshRamp", {15, 20, 0}, {0, -1, 0}, 9.5f, {0, 2 * slope, -slope}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(c.origin.x) + "," +
                     std::to_string(c.origin.y));
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit, 50.0f, Physics::AllLayers));
        EXPECT_EQ(hit.collider->gameObject().name, c.name);
        EXPECT_NEAR(hit.distance, c.distance, 0.02f);
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 0.02f);
    }
    // Sideways into the turned, scaled box: the hit lies on the face its normal names.
    RaycastHit hit;
    // Turned by 45 degrees, the box points an upright edge at the ray at x = 10. Aiming 0.3 m to
    // the side makes the ray meet one face rather than that edge.
    ASSERT_TRUE(Physics::Raycast({10.3f, 10, -5}, {0, 0, 1}, hit, 50.0f, Physics::AllLayers));
    EXPECT_EQ(hit.collider->gameObject().name, "Scaled");
    // In the box's own axes a side face's normal has one of x and z at 1 or -1 and the other at 0,
    // so their sizes add up to 1. A normal pointing out of the edge would give about 1.41, the top
    // face 0.
    const Vector3 local = glm::inverse(scaled.transform().rotation()) * hit.normal;
    EXPECT_NEAR(std::abs(local.x) + std::abs(local.z), 1.0f, 1e-3f) << "a side face";
    // Half extents are 1 across both side faces (size 1 scaled by 2).
    EXPECT_NEAR(glm::dot(hit.point - scaled.transform().position(), hit.normal), 1.0f, 1e-3f);
    EXPECT_LT(hit.normal.z, 0.0f) << "facing the ray";
}

TEST_F(QueryTest, RestingBodyReportsContactEveryStepToBothSidesAndTriggersGiveNone) {
    // The box starts exactly at its resting height, its underside at y = 0, so it has no fall to
    // recover from.
    GameObject& box = MakeBox(scene(), "Box", {0, 0.5f, 0}, {1, 1, 1}, 1.0f);
    auto& recorder = box.AddComponent<Recorder>();
    Transform& arena = scene().Find("TestArena")->transform();
    auto& groundRecorder = arena.Find("Ground")->gameObject().AddComponent<Recorder>();
    // This body does two jobs: it lies inside the trigger volume, which must report no contact for
    // it, and it is the second box resting on the ground.
    MakeBox(scene(), "InZone", {-30, 0.5f, -30}, {1, 1, 1}, 1.0f);
    auto& zoneRecorder = arena.Find("Zone")->gameObject().AddComponent<Recorder>();
    engine.RunFrames(20);
    // The settling frames are thrown away, so that the counts below cover exactly the 30 frames
    // that follow, with one step in each.
    recorder.entries.clear();
    recorder.normals.clear();
    groundRecorder.entries.clear();
    groundRecorder.normals.clear();
    engine.RunFrames(30);
    EXPECT_EQ(recorder.Count("stay"), 30);
    ASSERT_FALSE(recorder.normals.empty());
    EXPECT_NEAR(recorder.normals.back().y, 1.0f, 1e-3f) << "from the ground towards the box";
    EXPECT_EQ(recorder.entries.back().other, "Ground");
    // The ground rests under two boxes: one stay for each, every step.
    EXPECT_EQ(groundRecorder.Count("stay"), 60);
    // The same contact seen from the other side: the normal points towards the object that
    // receives the callback, so the ground gets it reversed.
    EXPECT_NEAR(groundRecorder.normals.back().y, -1.0f, 1e-3f);
    EXPECT_EQ(zoneRecorder.Count("stay"), 0);
}

}  // namespace
