/*
 * Builds nav meshes from small hand-made geometry and checks what comes out: which input is
 * refused, what a rebuild replaces, how obstacles cut the ground and which slopes can be walked.
 * Most checks do not look at polygons but probe the result with SamplePosition, where a hit close
 * to the probe means ground and a miss means it was cut away. Tables of cases share one loop each,
 * with SCOPED_TRACE naming the row that failed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/log/debug.h"
#include "platform/nav/nav_arena.h"
#include "platform/nav/nav_mesh.h"

namespace {

using platform::NavMeshBuildInput;
using platform::NavMeshData;
using platform::NavMeshHit;
using platform::NavMeshPath;
using platform::NavMeshPathStatus;
using platform::NavObstacle;

// One quad of four vertices and six indices; the bad-input cases below start from it and spoil one
// thing.
NavMeshBuildInput Arena() {
    NavMeshBuildInput input;
    navtest::AddQuad(input, -30, -30, 30, 30);
    return input;
}

struct BadInputCase {
    std::string name;
    NavMeshBuildInput input;
    platform::NavMeshBuildSettings settings;
    std::string error;
};

TEST(NavMeshBuild, BadInputFailsWithAClearErrorAndLeavesNoMesh) {
    // Keeps the four vertices and swaps only the indices, so 4 is the first index out of range.
    auto withIndices = [](std::vector<int> indices) {
        NavMeshBuildInput input = Arena();
        input.indices = std::move(indices);
        return input;
    };
    NavMeshBuildInput notFinite = Arena();
    // The expected message names vertex 2, so the position matters here.
    notFinite.vertices[2].y = std::numeric_limits<float>::quiet_NaN();
    NavMeshBuildInput wall;  // vertical only: nothing to stand on
    wall.vertices = {{0, 0, 0}, {0, 5, 0}, {10, 5, 0}, {10, 0, 0}};
    wall.indices = {0, 1, 2, 0, 2, 3};
    NavMeshBuildInput upsideDown = Arena();
    // Exchanging two corners of each triangle reverses its winding: (0, 1, 2) becomes (0, 2, 1),
    // and the ground then faces down.
    std::swap(upsideDown.indices[1], upsideDown.indices[2]);
    std::swap(upsideDown.indices[4], upsideDown.indices[5]);
    NavMeshBuildInput huge;
    // 100,000 units a side at the default cell size makes more cells than the builder accepts.
    navtest::AddQuad(huge, -50000, -50000, 50000, 50000);
    platform::NavMeshBuildSettings zeroCell;
    zeroCell.cellSize = 0.0f;
    platform::NavMeshBuildSettings tooManyVerts;
    tooManyVerts.vertsPerPoly = 7;

    const BadInputCase cases[] = {
        {"empty", {}, {}, "no geometry"},
        {"indices not in threes", withIndices({0, 1, 2, 0}), {}, "not a multiple of 3"},
        {"index past the vertices", withIndices({0, 1, 4}), {}, "out of range"},
        {"negative index", withIndices({0, -1, 2}), {}, "out of range"},
        {"vertex not finite", notFinite, {}, "vertex 2 is not finite"},
        {"no walkable surface", wall, {}, "no walkable surface"},
        {"ground wound clockwise", upsideDown, {}, "no walkable surface"},
        {"grid too large", huge, {}, "raise cellSize"},
        {"zero cell size", Arena(), zeroCell, "'cellSize'"},
        {"too many vertices per polygon", Arena(), tooManyVerts, "'vertsPerPoly'"},
    };
    NavMeshData data;
    for (const BadInputCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a good mesh, so the checks prove that a failed build discards the
        // old one rather than merely producing nothing.
        ASSERT_TRUE(data.Build(Arena(), {}));
        // Opened after the good build, so the error counted comes from the failing one.
        platform::LogCapture capture;
        EXPECT_FALSE(data.Build(c.input, c.settings));
        EXPECT_FALSE(data.IsBuilt());
        EXPECT_EQ(data.PolygonCount(), 0);
        EXPECT_GE(capture.Count(platform::LogLevel::Error, c.error), 1u);
        NavMeshPath path;
        // An area mask of -1 has all bits set and admits every area, so only the absent mesh can
        // make this fail.
        EXPECT_FALSE(data.CalculatePath({0, 0, 0}, {10, 0, 10}, -1, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    }
}

TEST(NavMeshBuild, RebuildReplacesTheMesh) {
    NavMeshData data;
    ASSERT_TRUE(data.Build(Arena(), {}));
    NavMeshBuildInput moved;
    navtest::AddQuad(moved, 100, 100, 140, 140);
    ASSERT_TRUE(data.Build(moved, {}));
    NavMeshHit hit;
    // The old ground at the origin must be gone, not merged with the new quad.
    EXPECT_FALSE(data.SamplePosition({0, 0, 0}, hit, 1.0f, -1));
    EXPECT_TRUE(data.SamplePosition({120, 0, 120}, hit, 1.0f, -1));
}

struct ObstacleCase {
    std::string name;
    NavObstacle obstacle;
    glm::vec3 probe;  // on the ground
    bool blocked;
};

// Each obstacle sits on (or floats above) the ground of the arena; the probe tells whether the
// ground there was cut out.
TEST(NavMeshBuild, ObstaclesCutTheirFootprintAndMargin) {
    // A quarter turn about z lays the pole's long y axis along x, so its half length of 10 covers
    // x = 8 but not z = 8.
    const glm::quat tippedOver = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    // Boxes are given as centre, half extents and yaw in degrees. Turned by 45 degrees, a half
    // side of 4 puts a corner at 4 x 1.41 = 5.66 on the x axis, so x = 5 is covered. The point
    // (4.5, 4.5) lies 6.36 out along the normal of a face at 4, so it is clear. The overhangs have
    // their undersides at 1.5 and 4.5, one too low for the agent and one high enough.
    const ObstacleCase cases[] = {
        {"box interior", NavObstacle::FromYaw({0, 1, 0}, {3, 1, 3}, 0), {0, 0, 0}, true},
        {"agent radius beyond a side", NavObstacle::FromYaw({0, 1, 0}, {3, 1, 3}, 0), {3.8f, 0, 0}, true},
        {"clear of the margin", NavObstacle::FromYaw({0, 1, 0}, {3, 1, 3}, 0), {5.5f, 0, 0}, false},
        {"long box along x", NavObstacle::FromYaw({0, 1, 0}, {10, 1, 1}, 0), {8, 0, 0}, true},
        {"long box turned to z", NavObstacle::FromYaw({0, 1, 0}, {10, 1, 1}, 90), {8, 0, 0}, false},
        {"long box turned to z, on z", NavObstacle::FromYaw({0, 1, 0}, {10, 1, 1}, 90), {0, 0, 8}, true},
        {"turned 45 degrees: corner", NavObstacle::FromYaw({0, 1, 0}, {4, 1, 4}, 45), {5, 0, 0}, true},
        {"turned 45 degrees: beside", NavObstacle::FromYaw({0, 1, 0}, {4, 1, 4}, 45), {4.5f, 0, 4.5f}, false},
        {"tall pole tipped over onto x", {{0, 1, 0}, {1, 10, 1}, tippedOver}, {8, 0, 0}, true},
        {"tall pole tipped over, not on z", {{0, 1, 0}, {1, 10, 1}, tippedOver}, {0, 0, 8}, false},
        {"low overhang the agent cannot pass",
         NavObstacle::FromYaw({0, 2, 0}, {3, 0.5f, 3}, 0),
         {0, 0, 0},
         true},
        {"high overhang the agent passes under",
         NavObstacle::FromYaw({0, 5, 0}, {3, 0.5f, 3}, 0),
         {0, 0, 0},
         false},
    };
    for (const ObstacleCase& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshBuildInput input = Arena();
        input.obstacles = {c.obstacle};
        NavMeshData data;
        ASSERT_TRUE(data.Build(input, {}));
        NavMeshHit hit;
        // Blocked means no ground within 0.5 of the probe. The reach is kept short so that ground
        // just outside the cut is not taken for ground at the probe.
        EXPECT_EQ(!data.SamplePosition(c.probe, hit, 0.5f, -1), c.blocked);
    }
}

TEST(NavMeshBuild, MalformedObstacleIsSkippedWithAnError) {
    NavMeshBuildInput input = Arena();
    // In order: a negative half extent, an all-zero rotation, and half extents of zero along x and
    // z.
    input.obstacles = {{{0, 1, 0}, {-1, 1, 1}, {1, 0, 0, 0}},
                       {{0, 1, 0}, {1, 1, 1}, {0, 0, 0, 0}},
                       {{0, 1, 0}, {0, 1, 0}, {1, 0, 0, 0}}};
    platform::LogCapture capture;
    NavMeshData data;
    ASSERT_TRUE(data.Build(input, {}));
    // The number in the message is the obstacle's position in the input list, counted from 0.
    EXPECT_EQ(capture.Count(platform::LogLevel::Error, "obstacle 0"), 1u);
    EXPECT_EQ(capture.Count(platform::LogLevel::Error, "obstacle 1"), 1u);
    EXPECT_EQ(capture.Count(platform::LogLevel::Error, "obstacle 2"), 1u);
    NavMeshHit hit;
    // All three were centred over the origin, so ground there shows that none of them cut
    // anything.
    EXPECT_TRUE(data.SamplePosition({0, 0, 0}, hit, 0.5f, -1));
}

struct BoxCase {
    std::string name;
    glm::quat rotation;
    bool walkableTop;
    float topHeight;  // at the centre
};

// A 20 x 1 x 20 slab turned in several ways: its top stays walkable whatever way up it was built,
// until it tilts past the slope limit.
TEST(NavMeshBuild, BoxTopsAreWalkableUpToTheSlopeLimit) {
    // The tilted top lies 0.5 / cos(15) = 0.518 above the box's centre, measured straight up, and
    // the centre is at 0.5, so the expected height is about 1.018.
    const BoxCase cases[] = {
        {"level", {1, 0, 0, 0}, true, 1.0f},
        {"upside down", glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1)), true, 1.0f},
        {"turned 30 degrees", glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)), true, 1.0f},
        {"tilted 15 degrees", glm::angleAxis(glm::radians(15.0f), glm::vec3(1, 0, 0)), true,
         0.5f + 0.5f / std::cos(glm::radians(15.0f))},
        {"tilted 45 degrees", glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)), false, 0.0f},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshBuildInput input;
        input.AddBox({0, 0.5f, 0}, {10, 0.5f, 10}, c.rotation);
        // Six faces of two triangles with three indices each.
        ASSERT_EQ(input.indices.size(), 36u);
        NavMeshData data;
        platform::LogCapture capture;
        // The 45 degree slab leaves nothing walkable, so the build itself fails and there is no
        // mesh to sample.
        ASSERT_EQ(data.Build(input, {}), c.walkableTop);
        if (!c.walkableTop) continue;
        NavMeshHit hit;
        // Probing from 0.5 above with a reach of 1 finds the top but cannot reach the underside, a
        // full slab thickness further down.
        ASSERT_TRUE(data.SamplePosition({0, c.topHeight + 0.5f, 0}, hit, 1.0f, -1));
        // Voxels round the surface up by up to a cell height, more on a slope.
        EXPECT_NEAR(hit.position.y, c.topHeight, 0.35f);
        // The absolute value covers the upside-down slab, whose own up axis points down while its
        // surface normal still points up.
        EXPECT_NEAR(hit.normal.y, std::abs((c.rotation * glm::vec3(0, 1, 0)).y), 0.01f);
    }
}

TEST(NavMeshBuild, RampWithinTheSlopeLimitIsWalkableAndASteepOneIsNot) {
    // Two ramps rising along +z from the arena's north edge, 20 and 40 degrees.
    NavMeshBuildInput input = Arena();
    auto addRamp = [&](float minX, float maxX, float degrees) {
        // Each ramp runs 20 units from z = 30 to z = 50, so it rises by 20 x tan(angle): about 7.3
        // at 20 degrees and 16.8 at 40.
        const float rise = 20.0f * std::tan(glm::radians(degrees));
        const int base = static_cast<int>(input.vertices.size());
        input.vertices.insert(input.vertices.end(),
                              {{minX, 0, 30}, {minX, rise, 50}, {maxX, rise, 50}, {maxX, 0, 30}});
        // Same winding as AddQuad, so the ramps face up; reversed, both would be unwalkable
        // whatever their slope.
        input.indices.insert(input.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    addRamp(-20, -10, 20);
    addRamp(10, 20, 40);
    NavMeshData data;
    ASSERT_TRUE(data.Build(input, {}));
    NavMeshPath path;
    // z = 45 is 15 / 20 = 0.75 of the way up, hence the factor on the height. Starting on the flat
    // arena proves that ground and ramp are joined.
    ASSERT_TRUE(
        data.CalculatePath({-15, 0, 0}, {-15, 20 * std::tan(glm::radians(20.0f)) * 0.75f, 45}, -1, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_FALSE(path.corners().empty());
    EXPECT_NEAR(path.corners().back().z, 45.0f, 0.01f);
    NavMeshHit hit;
    // The same spot on the steep ramp, at about 12.6 high, has no mesh within 1 unit.
    EXPECT_FALSE(data.SamplePosition({15, 20 * std::tan(glm::radians(40.0f)) * 0.75f, 45}, hit, 1.0f, -1));
}

}  // namespace
