// The layer collision matrix from settings, and the debug line lists a renderer draws.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "physics_scene.h"
#include "platform/log/debug.h"
#include "platform/physics/debug_lines.h"
#include "platform/physics/layer_collision_matrix.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// EngineTest supplies the engine and scene() that the debug line test below runs on.
class WorldSettingsTest : public EngineTest {};

TEST_F(WorldSettingsTest, CollisionMatrixReadsIgnoredPairsAndReportsBadEntries) {
    // Two entries are valid, and the second mixes a layer name with a layer number. The other
    // three are bad in different ways: an unknown name, a pair with one member, and a bare number.
    // Together they account for the three errors counted below.
    const nlohmann::json settings = nlohmann::json::parse(R"({
        "collisions": { "ignore": [["Map", "Ramps"], ["Water", 0], ["Nowhere", "Map"], ["Map"], 40] }
    })");
    LogCapture capture;
    const LayerCollisionMatrix matrix = LayerCollisionMatrix::FromSettings(settings);
    const int map = LayerMask::NameToLayer("Map"), ramps = LayerMask::NameToLayer("Ramps");
    const int water = LayerMask::NameToLayer("Water");
    EXPECT_FALSE(matrix.Collides(map, ramps));
    EXPECT_FALSE(matrix.Collides(ramps, map)) << "symmetric";
    EXPECT_FALSE(matrix.Collides(water, 0));
    // The lone ["Map"] entry is reported and dropped; it must not be read as Map ignoring itself.
    EXPECT_TRUE(matrix.Collides(map, map));
    EXPECT_TRUE(matrix.Collides(0, 0));
    EXPECT_EQ(matrix.Row(map) & (1 << ramps), 0);
    // A row is a mask of 32 layer bits, so 40 is no layer and its row is empty.
    EXPECT_EQ(matrix.Row(40), 0);
    EXPECT_EQ(capture.Count(LogLevel::Error, "collisions.ignore"), 3u);
    // Without a "collisions" section no pair is ignored.
    EXPECT_TRUE(LayerCollisionMatrix::FromSettings(nlohmann::json::object()).Collides(map, ramps));
}

TEST_F(WorldSettingsTest, ShippedSettingsNameTheGameLayers) {
    EXPECT_EQ(LayerMask::NameToLayer("Map"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Ramps"), 9);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_TRUE(LayerCollisionMatrix::Load().Collides(0, 8));
    // A later load replaces the names an earlier one set, from the built-in ones.
    LayerMask::LoadNames(nlohmann::json::parse(R"({"layers": {"Sky": 8, "Decals": 20}})"));
    EXPECT_EQ(LayerMask::NameToLayer("Sky"), 8);
    // -1 means no layer has that name. Water still answers 4 because the built-in names come back
    // before the new ones are applied.
    EXPECT_EQ(LayerMask::NameToLayer("Props"), -1);
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    LayerMask::LoadNames(nlohmann::json::parse(R"({"layers": {"Map": 8}})"));
    EXPECT_EQ(LayerMask::NameToLayer("Decals"), -1);
    EXPECT_EQ(LayerMask::NameToLayer("Map"), 8);
}

TEST_F(WorldSettingsTest, DebugLinesCoverCollidersTriggersContactsWheelsAndTheNavMesh) {
    physicstest::LoadArena();
    physicstest::MakeCar(scene(), {0, 0.5f, 0});
    // The car needs these frames to settle on its wheels before its lines are collected.
    engine.RunFrames(30);
    PhysicsDebugLines lines;
    scene().System<PhysicsWorld>().CollectDebugLines(lines);
    // Arena boxes and the car body, 12 edges each; the zone trigger; one probe per wheel.
    EXPECT_EQ(lines.colliders.size(), 6u * 12u * 2u);
    // Lines are stored as pairs of end points, so the 12 edges of one box give 24 entries.
    EXPECT_EQ(lines.triggers.size(), 12u * 2u);
    EXPECT_EQ(lines.wheelRays.size(), 4u * 2u);
    EXPECT_GT(lines.navPolygons.size(), 0u);
    EXPECT_EQ(lines.navPolygons.size() % 2, 0u);
    EXPECT_TRUE(lines.contacts.empty()) << "the car rests on its wheels, not its body";
    physicstest::MakeBox(scene(), "Box", {5, 0.5f, 0}, {1, 1, 1}, 1.0f);
    engine.RunFrames(5);
    scene().System<PhysicsWorld>().CollectDebugLines(lines);
    ASSERT_GE(lines.contacts.size(), 2u);
    // Entries 0 and 1 are the two ends of the first contact line, which is half a unit long.
    EXPECT_NEAR(lines.contacts[1].y - lines.contacts[0].y, 0.5f, 1e-3f) << "along the up normal";
}

}  // namespace
