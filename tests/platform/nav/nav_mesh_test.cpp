/*
 * Checks the queries of a built nav mesh, through the NavMesh facade and directly on the data:
 * paths, nearest points, random points and debug lines. The fixture builds one arena with a box in
 * its middle and a separate island, shares it between its tests, and makes it the active mesh
 * around each of them. The facade tests run without that fixture, to cover having no active mesh.
 * At the end, path lengths are compared with an independent grid search over random pairs of
 * points.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <set>
#include <string>
#include <tuple>

#include "platform/log/debug.h"
#include "platform/nav/nav_arena.h"
#include "platform/nav/nav_mesh.h"
#include "platform/random/random.h"

namespace {

using platform::NavMesh;
using platform::NavMeshData;
using platform::NavMeshHit;
using platform::NavMeshPath;
using platform::NavMeshPathStatus;

// The obstacle: a 10 x 10 box in the middle of the arena.
constexpr float kObstacleHalf = 5.0f;
// Both the build and the expected margins read these defaults, so the expectations follow if the
// agent radius or cell size changes.
const platform::NavMeshBuildSettings kSettings;

// Leaves height out, because the mesh surface is rounded to voxels and sits slightly off the true
// ground.
float HorizontalDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Gives 0 for an empty path or a single corner, as the loop starts at the second one.
float PathLength(const std::vector<glm::vec3>& corners) {
    float length = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i) length += HorizontalDistance(corners[i - 1], corners[i]);
    return length;
}

// Chebyshev distance outside the obstacle's footprint (negative inside).
float OutsideObstacle(glm::vec3 p) {
    // Takes the larger of the two axes: (8, 0, 3) gives 8 - 5 = 3, and so does (8, 0, 8), although
    // that point is really 4.24 from the corner. The result never exceeds the true distance.
    return std::max(std::abs(p.x), std::abs(p.z)) - kObstacleHalf;
}

class NavMeshArena : public ::testing::Test {
protected:
    // Building is the slow part, so it happens once for the whole suite. Tests must therefore
    // treat the mesh as read-only.
    static void SetUpTestSuite() {
        data = new NavMeshData();
        const auto input = navtest::ArenaWithIsland(
            {platform::NavObstacle::FromYaw({0.0f, 1.0f, 0.0f}, {kObstacleHalf, 1.0f, kObstacleHalf}, 0.0f)});
        ASSERT_TRUE(data->Build(input, kSettings));
    }
    static void TearDownTestSuite() {
        delete data;
        data = nullptr;
    }
    // The active mesh is global state. It is set before and cleared after each test so that tests
    // outside this fixture do not inherit it.
    void SetUp() override { NavMesh::SetActive(data); }
    void TearDown() override { NavMesh::SetActive(nullptr); }

    static NavMeshData* data;
};
NavMeshData* NavMeshArena::data = nullptr;

struct PathCase {
    std::string name;
    glm::vec3 source;
    glm::vec3 target;
    int areaMask;
    NavMeshPathStatus status;
};

TEST_F(NavMeshArena, PathStatusAndCorners) {
    // The island cannot be reached, yet its target lies on the mesh, so the path is partial;
    // targets with no mesh near them are invalid. Starting 2.5 above the ground is still accepted,
    // while a target 30 above is not. Mask 1 is the bit of the ground area, and 0 admits no area.
    const PathCase cases[] = {
        {"around the obstacle", {-20, 0, 0}, {20, 0, 0}, NavMesh::AllAreas, NavMeshPathStatus::PathComplete},
        {"ground area bit only", {-20, 0, 3}, {20, 0, -3}, 1, NavMeshPathStatus::PathComplete},
        {"source above the ground",
         {-20, 2.5f, 10},
         {20, 0, 10},
         NavMesh::AllAreas,
         NavMeshPathStatus::PathComplete},
        {"to the island", {-20, 0, 0}, {55, 0, 0}, NavMesh::AllAreas, NavMeshPathStatus::PathPartial},
        {"target far off the mesh",
         {-20, 0, 0},
         {500, 0, 500},
         NavMesh::AllAreas,
         NavMeshPathStatus::PathInvalid},
        {"source far off the mesh",
         {0, 0, -200},
         {20, 0, 0},
         NavMesh::AllAreas,
         NavMeshPathStatus::PathInvalid},
        {"target high above the mesh",
         {-20, 0, 0},
         {20, 30, 0},
         NavMesh::AllAreas,
         NavMeshPathStatus::PathInvalid},
        {"no area in the mask", {-20, 0, 0}, {20, 0, 0}, 0, NavMeshPathStatus::PathInvalid},
    };
    // One path object serves all cases, so corners left over from an earlier query would show up
    // in the invalid ones.
    NavMeshPath path;
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        const bool found = NavMesh::CalculatePath(c.source, c.target, c.areaMask, path);
        EXPECT_EQ(path.status, c.status);
        // A partial path also counts as found, so callers who need to arrive must look at the
        // status.
        EXPECT_EQ(found, c.status != NavMeshPathStatus::PathInvalid);
        const auto& corners = path.corners();
        if (c.status == NavMeshPathStatus::PathInvalid) {
            EXPECT_TRUE(corners.empty());
            continue;
        }
        ASSERT_GE(corners.size(), 2u);
        // Corners lie on the ground, starting under the source.
        EXPECT_LT(HorizontalDistance(corners.front(), c.source), 0.01f);
        // The tolerance allows for the voxel rounding of the surface.
        for (glm::vec3 corner : corners) EXPECT_NEAR(corner.y, 0.0f, 0.3f);
        if (c.status == NavMeshPathStatus::PathComplete) {
            EXPECT_LT(HorizontalDistance(corners.back(), c.target), 0.01f);
        } else {
            // Ends at the reachable edge facing the island, not at the island.
            EXPECT_GT(HorizontalDistance(corners.back(), c.target), 20.0f);
            EXPECT_LE(corners.back().x, navtest::kArenaHalf);
            EXPECT_GT(corners.back().x, navtest::kArenaHalf - 3.0f);
            NavMeshPath back;
            // Asks for a path to the point where the partial one stopped; its being complete
            // proves that the end was truly reachable.
            EXPECT_TRUE(NavMesh::CalculatePath(c.source, corners.back(), NavMesh::AllAreas, back));
            EXPECT_EQ(back.status, NavMeshPathStatus::PathComplete);
        }
        // No stretch of the path enters the obstacle or its agent-radius margin (less a cell).
        for (std::size_t i = 1; i < corners.size(); ++i) {
            // Walks each straight stretch in steps of a hundredth, since checking the corners
            // alone would miss a line that cuts through the box.
            for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
                const glm::vec3 p = glm::mix(corners[i - 1], corners[i], t);
                EXPECT_GT(OutsideObstacle(p), kSettings.agentRadius - kSettings.cellSize)
                    << p.x << ", " << p.z;
            }
        }
    }
}

TEST_F(NavMeshArena, PathReusesItsStorageAndClears) {
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-20, 0, 0}, {20, 0, 0}, NavMesh::AllAreas, path));
    const glm::vec3* storage = path.corners().data();
    ASSERT_TRUE(NavMesh::CalculatePath({-20, 0, 1}, {20, 0, -1}, NavMesh::AllAreas, path));
    // An equal pointer shows that the second query refilled the same buffer, so a path kept by its
    // caller does not allocate again for a similar route.
    EXPECT_EQ(path.corners().data(), storage);
    // A failed query leaves no stale corners behind.
    EXPECT_FALSE(NavMesh::CalculatePath({-20, 0, 0}, {500, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_TRUE(path.corners().empty());
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
}

TEST_F(NavMeshArena, NonFiniteInputIsRejected) {
    platform::LogCapture capture;
    NavMeshPath path;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(NavMesh::CalculatePath({nan, 0, 0}, {20, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, nan, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, -1.0f, NavMesh::AllAreas));
    // One error for each of the three calls; the negative distance is refused with the same
    // message as the NaN.
    EXPECT_EQ(capture.Count(platform::LogLevel::Error, "not finite"), 3u);
}

TEST(NavMeshFacade, NoActiveMeshGivesInvalidResults) {
    platform::LogCapture capture;
    NavMesh::SetActive(nullptr);
    NavMeshPath path;
    // Deliberately stale values here and in the hit below, so the checks prove that a failed query
    // overwrites its result.
    path.status = NavMeshPathStatus::PathComplete;
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners().empty());
    NavMeshHit hit;
    hit.hit = true;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 1.0f, NavMesh::AllAreas));
    EXPECT_FALSE(hit.hit);
    glm::vec3 point(7.0f);
    EXPECT_FALSE(NavMesh::RandomPoint(point));
    // RandomPoint differs from the other two queries: on failure it leaves the caller's point as
    // it was.
    EXPECT_EQ(point, glm::vec3(7.0f));
    EXPECT_EQ(capture.Count(platform::LogLevel::Error, "no active nav mesh"), 3u);
}

TEST(NavMeshFacade, DestroyedMeshIsNoLongerActive) {
    {
        NavMeshData data;
        NavMesh::SetActive(&data);
    }
    // The destructor withdraws the mesh from the facade; otherwise the active pointer would
    // dangle.
    EXPECT_EQ(NavMesh::Active(), nullptr);
}

struct SampleCase {
    std::string name;
    glm::vec3 source;
    float maxDistance;
    bool hit;
    float distance;  // expected, within a cell
};

TEST_F(NavMeshArena, SamplePosition) {
    const float margin = kSettings.agentRadius;  // erosion, rounded up to whole cells by Recast
    // Expected distances follow from the geometry. From the box's centre the nearest ground is a
    // half side plus the agent radius away, so a reach of 2 misses and 8 hits. From x = 31 it is 1
    // back to the edge at 30, then the radius and the lost rim cell.
    const SampleCase cases[] = {
        {"just above the ground", {10, 1, 10}, 2.0f, true, 1.0f},
        {"on the ground", {-12, 0, 20}, 0.5f, true, 0.0f},
        {"too high above", {10, 10, 10}, 2.0f, false, 0.0f},
        {"inside the obstacle, short reach", {0, 0, 0}, 2.0f, false, 0.0f},
        {"inside the obstacle, long reach", {0, 0, 0}, 8.0f, true, kObstacleHalf + margin},
        {"off the arena edge", {35, 0, 0}, 2.0f, false, 0.0f},
        // A drop-off loses its rim cell as a ledge, besides the agent radius.
        {"beside the arena edge", {31, 0, 0}, 4.0f, true, 1.0f + margin + kSettings.cellSize},
    };
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.source, hit, c.maxDistance, NavMesh::AllAreas), c.hit);
        EXPECT_EQ(hit.hit, c.hit);
        if (!c.hit) {
            // A miss reports an infinite distance, so comparing distances never prefers it to a
            // real hit.
            EXPECT_TRUE(std::isinf(hit.distance));
            continue;
        }
        EXPECT_NEAR(hit.distance, c.distance, kSettings.cellSize + 0.1f);
        // The distance is measured in three dimensions from the source, height included.
        EXPECT_NEAR(hit.distance, glm::length(hit.position - c.source), 1e-4f);
        EXPECT_NEAR(hit.position.y, 0.0f, 0.3f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
        EXPECT_EQ(hit.mask, 1);
    }
    NavMeshHit hit;
    // The point lies on the mesh, so only the empty mask can cause this miss.
    EXPECT_FALSE(NavMesh::SamplePosition({10, 0, 10}, hit, 1.0f, 0));
}

TEST_F(NavMeshArena, RandomPointsCoverTheMeshEvenly) {
    // A fixed seed makes the counts below repeatable.
    platform::Random::InitState(7);
    constexpr int kSamples = 4000;
    int quadrants[4] = {0, 0, 0, 0};
    int onIsland = 0;
    for (int i = 0; i < kSamples; ++i) {
        glm::vec3 point;
        ASSERT_TRUE(NavMesh::RandomPoint(point));
        NavMeshHit hit;
        ASSERT_TRUE(NavMesh::SamplePosition(point, hit, 0.5f, NavMesh::AllAreas))
            << point.x << ", " << point.z;
        EXPECT_LT(hit.distance, 0.05f);
        EXPECT_GT(OutsideObstacle(point), kSettings.agentRadius - kSettings.cellSize);
        // The arena ends at 30 and the island begins at 50, so any limit in the gap separates
        // them.
        if (point.x > navtest::kIslandMinX - 1.0f) {
            ++onIsland;
        } else {
            // x > 0 adds 1 and z > 0 adds 2, so (10, -10) is counted in slot 1 and (10, 10) in
            // slot 3.
            ++quadrants[(point.x > 0 ? 1 : 0) + (point.z > 0 ? 2 : 0)];
        }
    }
    // Uniform over area: each quarter of the arena about a quarter, the small island about 2 %.
    const int arenaSamples = kSamples - onIsland;
    // With 3,900 samples on the arena each quarter should get 975, give or take 117.
    for (int count : quadrants) EXPECT_NEAR(count, arenaSamples / 4.0, arenaSamples * 0.03);
    // Between 20 and 160 of the 4,000 samples, a wide band around the expected 80.
    EXPECT_GT(onIsland, kSamples / 200);
    EXPECT_LT(onIsland, kSamples / 25);
}

TEST_F(NavMeshArena, DebugLinesDrawEachEdgeOnceInsideTheGeometry) {
    std::vector<glm::vec3> lines{{1, 2, 3}};
    data->AppendDebugLines(lines);
    EXPECT_EQ(lines.front(), glm::vec3(1, 2, 3));  // appends, keeps what was there
    ASSERT_GT(lines.size(), 1u + 8u);
    // Two points make a line, so what was appended must be even in number; the 1 is the point put
    // in beforehand.
    ASSERT_EQ((lines.size() - 1) % 2, 0u);
    std::set<std::tuple<float, float, float, float>> edges;
    for (std::size_t i = 1; i < lines.size(); i += 2) {
        glm::vec3 a = lines[i];
        glm::vec3 b = lines[i + 1];
        // Neighbouring polygons run along a shared edge in opposite directions. Sorting the ends
        // gives both the same key, so a repeated edge is caught.
        if (std::tie(b.x, b.z) < std::tie(a.x, a.z)) std::swap(a, b);
        EXPECT_TRUE(edges.emplace(a.x, a.z, b.x, b.z).second) << "edge drawn twice";
        for (glm::vec3 p : {a, b}) {
            const bool inArena = std::abs(p.x) <= navtest::kArenaHalf && std::abs(p.z) <= navtest::kArenaHalf;
            const bool inIsland = p.x >= navtest::kIslandMinX && p.x <= navtest::kIslandMaxX;
            EXPECT_TRUE(inArena || inIsland) << p.x << ", " << p.z;
            EXPECT_GT(OutsideObstacle(p), 0.0f);
        }
    }
}

// The slow obvious twin: Dijkstra over an 8-connected grid of cells whose centres keep the agent
// radius from the arena's edges and the obstacle. Its length overestimates the true shortest path by
// at most 8 %, plus a cell at each end.
float GridPathLength(glm::vec3 from, glm::vec3 to) {
    constexpr float kCell = 0.5f;
    // 60 / 0.5 = 120 cells a side.
    constexpr int kSide = static_cast<int>(2 * navtest::kArenaHalf / kCell);
    auto centre = [](int x, int z) {
        return glm::vec3(-navtest::kArenaHalf + (x + 0.5f) * kCell, 0.0f,
                         -navtest::kArenaHalf + (z + 0.5f) * kCell);
    };
    auto walkable = [&](int x, int z) {
        const glm::vec3 p = centre(x, z);
        // How far the point lies beyond the box on each axis, with 0 where it is within. The
        // length is the true distance: (8, 8) gives (3, 3) and so 4.24. Inside the box it is 0,
        // which fails the radius check.
        const glm::vec2 outside = glm::max(glm::abs(glm::vec2(p.x, p.z)) - kObstacleHalf, glm::vec2(0.0f));
        return std::abs(p.x) <= navtest::kArenaHalf - kSettings.agentRadius &&
               std::abs(p.z) <= navtest::kArenaHalf - kSettings.agentRadius &&
               glm::length(outside) >= kSettings.agentRadius;
    };
    auto cellOf = [](float v) {
        // A point exactly on the far edge would give index 120, one past the end, so it is clamped
        // to 119.
        return std::clamp(static_cast<int>((v + navtest::kArenaHalf) / kCell), 0, kSide - 1);
    };
    std::vector<float> cost(kSide * kSide, std::numeric_limits<float>::infinity());
    using Entry = std::pair<float, int>;
    // std::greater turns the queue into a min-heap, so the cheapest open cell comes out first.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    const int start = cellOf(from.x) * kSide + cellOf(from.z);
    const int goal = cellOf(to.x) * kSide + cellOf(to.z);
    cost[start] = 0.0f;
    open.push({0.0f, start});
    while (!open.empty()) {
        const auto [distance, cell] = open.top();
        open.pop();
        // Step costs are never negative, so the goal's cost is final the first time it leaves the
        // queue.
        if (cell == goal) break;
        // A cell is pushed again whenever its cost drops, and the older, dearer entries are
        // skipped here.
        if (distance > cost[cell]) continue;
        const int x = cell / kSide;
        const int z = cell % kSide;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dz = -1; dz <= 1; ++dz) {
                const int nx = x + dx;
                const int nz = z + dz;
                if ((dx == 0 && dz == 0) || nx < 0 || nz < 0 || nx >= kSide || nz >= kSide) continue;
                // The goal may sit a little inside the twin's margin; it is reachable all the same.
                if (nx * kSide + nz != goal && !walkable(nx, nz)) {
                    continue;
                }
                // 0.5 for a straight step and about 0.707 for a diagonal one.
                const float next = distance + kCell * std::sqrt(static_cast<float>(dx * dx + dz * dz));
                if (next < cost[nx * kSide + nz]) {
                    cost[nx * kSide + nz] = next;
                    open.push({next, nx * kSide + nz});
                }
            }
        }
    }
    // Stays infinite if the search never reached the goal, which the caller tests with isfinite.
    return cost[goal];
}

TEST_F(NavMeshArena, PathLengthMatchesAGridSearch) {
    platform::Random::InitState(11);
    int compared = 0;
    // Only pairs that were really compared are counted, so rejected island points do not thin out
    // the test.
    while (compared < 40) {
        glm::vec3 from;
        glm::vec3 to;
        ASSERT_TRUE(NavMesh::RandomPoint(from));
        ASSERT_TRUE(NavMesh::RandomPoint(to));
        if (from.x > navtest::kArenaHalf || to.x > navtest::kArenaHalf) continue;  // island
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path));
        ASSERT_EQ(path.status, NavMeshPathStatus::PathComplete);
        const float length = PathLength(path.corners());
        const float grid = GridPathLength(from, to);
        ASSERT_TRUE(std::isfinite(grid));
        // No path can be shorter than the straight line; the small allowance is for float
        // rounding.
        EXPECT_GE(length, HorizontalDistance(from, to) - 1e-3f);
        // The grid bounds the length from both sides. For a grid length of 43.6 the path may
        // measure at most 43.6 x 1.03 + 1 = 45.9 and at least 43.6 / 1.09 - 1 = 39. The lower
        // factor absorbs the grid's overestimate, and the extra 1 covers the cells at both ends.
        EXPECT_LE(length, grid * 1.03f + 1.0f) << from.x << "," << from.z << " -> " << to.x << "," << to.z;
        EXPECT_GE(length, grid / 1.09f - 1.0f) << from.x << "," << from.z << " -> " << to.x << "," << to.z;
        ++compared;
    }
}

}  // namespace
