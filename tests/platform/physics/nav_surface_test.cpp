// The nav mesh baked from the arena's colliders at level start: complete, partial and invalid paths,
// ramps walkable, obstacles and bodies handled as the surface's layers say.
#include <gtest/gtest.h>

#include "physics_scene.h"
#include "platform/log/debug.h"
#include "platform/nav/nav_mesh.h"
#include "platform/physics/nav_mesh_surface.h"
#include "support/engine_fixture.h"

using namespace platform;
using physicstest::LoadArena;

namespace {

class NavSurfaceTest : public EngineTest {
protected:
    void SetUp() override {
        arena = LoadArena();
        ASSERT_NE(arena, nullptr);
        // The surface bakes as the level starts, so one frame has to run before a mesh is active.
        engine.RunFrames(1);
        ASSERT_NE(NavMesh::Active(), nullptr) << "baked when the level started";
    }
    GameObject* arena = nullptr;
};

// A path query with its expected status. The status also decides which further checks apply: none
// on the corners of an invalid path, and a different end point for a partial one.
struct PathCase {
    const char* what;
    glm::vec3 from;
    glm::vec3 to;
    NavMeshPathStatus status;
};

TEST_F(NavSurfaceTest, PathsAreCompletePartialOrInvalidAsTheArenaAllows) {
    const PathCase cases[] = {
        {"across the open ground", {-10, 0, -10}, {10, 0, 20}, NavMeshPathStatus::PathComplete},
        {"up the ramp onto the plateau", {35, 0, 0}, {35, 2, 36}, NavMeshPathStatus::PathComplete},
        {"onto the island, which no ramp reaches",
         {20, 0, -35},
         {35, 4, -35},
         NavMeshPathStatus::PathPartial},
        {"far outside the arena", {0, 0, 0}, {500, 0, 500}, NavMeshPathStatus::PathInvalid},
    };
    // Shared by all cases on purpose or not, it still holds the corners of the partial path when
    // the last, invalid query runs, so the empty check there also shows that a failed query clears
    // old results.
    NavMeshPath path;
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture capture;
        const bool found = NavMesh::CalculatePath(c.from, c.to, NavMesh::AllAreas, path);
        EXPECT_EQ(path.status, c.status);
        // A partial path counts as found; only an invalid one makes the call return false.
        EXPECT_EQ(found, c.status != NavMeshPathStatus::PathInvalid);
        if (c.status == NavMeshPathStatus::PathInvalid) {
            EXPECT_TRUE(path.corners().empty());
            continue;
        }
        ASSERT_GE(path.corners().size(), 2u);
        EXPECT_LT(glm::length(path.corners().front() - c.from), 0.6f) << "starts at the start point";
        // A complete path must end near the goal. The partial case aims at the island top at y =
        // 4, so a last corner below y = 1 shows that the path stopped on the ground instead of
        // jumping up.
        if (c.status == NavMeshPathStatus::PathComplete)
            EXPECT_LT(glm::length(path.corners().back() - c.to), 0.6f);
        else
            EXPECT_LT(path.corners().back().y, 1.0f) << "ends on the reachable ground";
    }
}

TEST_F(NavSurfaceTest, ObstacleInteriorsAreNotWalkableAndPathsGoAround) {
    NavMeshHit hit;
    // The sample point is in the middle of the crate's footprint, so the search radius of 10 must
    // reach past the crate's side and the agent margin to find any mesh.
    ASSERT_TRUE(NavMesh::SamplePosition({-30, 0, 30}, hit, 10.0f, NavMesh::AllAreas));
    const glm::vec3 offset = glm::abs(hit.position - glm::vec3(-30, 0, 30));
    // The crate reaches 3 units from its centre and the agent radius adds 1. Leaving through one
    // side is enough, so the larger offset counts: (4, 0, 0) passes, while (3, 0, 3) is still too
    // close.
    EXPECT_GE(std::max(offset.x, offset.z), 3.0f + 1.0f) << "outside the crate, kept off by the agent radius";
    NavMeshPath path;
    // The straight line at x = -30 from z = 20 to z = 40 runs through the crate's centre at z =
    // 30. Two corners would mean that line, so a detour needs at least three.
    ASSERT_TRUE(NavMesh::CalculatePath({-30, 0, 20}, {-30, 0, 40}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_GE(path.corners().size(), 3u) << "turns around the crate";
}

TEST_F(NavSurfaceTest, GatheringSkipsTriggersBodiesAndOtherLayers) {
    // On a walkable layer, but its mass gives it a rigid body, so it must be left out. The pond
    // below has no body and is left out for its layer, which is in neither mask. Either box would
    // add 36 indices if gathered.
    GameObject& body = physicstest::MakeBox(scene(), "Moving", {0, 0.5f, 0}, {2, 1, 2}, 1.0f, "Map");
    GameObject& water = physicstest::MakeBox(scene(), "Pond", {0, 0, 10}, {2, 1, 2}, 0.0f, "Water");
    NavMeshBuildInput input;
    NavMeshSurface::GatherBuildInput(scene(), nullptr, LayerMask::GetMask("Map", "Ramps"),
                                     LayerMask::GetMask("Default"), input);
    // Ground, ramp, plateau and island: four boxes of 12 triangles; the crate is the one obstacle.
    EXPECT_EQ(input.indices.size(), 4u * 12u * 3u);
    ASSERT_EQ(input.obstacles.size(), 1u);
    EXPECT_NEAR(input.obstacles[0].centre.x, -30.0f, 1e-4f);
    EXPECT_NEAR(input.obstacles[0].halfExtents.y, 1.0f, 1e-4f);
    (void)body;
    (void)water;
}

TEST_F(NavSurfaceTest, DisablingTheSurfaceClearsTheActiveMeshAndRebuildingReplacesIt) {
    auto* surface = arena->GetComponent<NavMeshSurface>();
    surface->SetEnabled(false);
    EXPECT_EQ(NavMesh::Active(), nullptr);
    surface->SetEnabled(true);
    EXPECT_EQ(NavMesh::Active(), surface->data());
    // Copied as a number before the rebuild, because the data it came from is replaced.
    const int before = surface->data()->PolygonCount();
    // No mass is given, so the box has no body and lies on "Default", the layer gathered as
    // obstacles. It therefore cuts a hole into the open ground and changes the polygon count.
    physicstest::MakeBox(scene(), "NewCrate", {0, 1, 0}, {8, 2, 8});
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_EQ(NavMesh::Active(), surface->data());
    EXPECT_NE(surface->data()->PolygonCount(), before);
    // Destroys at once, so the active mesh must be gone without another frame. arena and surface
    // must not be used after this.
    DestroyImmediate(arena);
    EXPECT_EQ(NavMesh::Active(), nullptr);
}

}  // namespace
