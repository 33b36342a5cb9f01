// Nav mesh figures: baking a 200 x 200 arena with obstacles and ramps, and path queries between
// random points on it, with the heap allocations a warm query makes (target 0). Counted through
// operator new; Detour's queries draw only on the node pool the mesh allocates when it is built.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "platform/nav/nav_mesh.h"
#include "platform/random/random.h"
#include "support/allocation_counter.h"

namespace {

using platform::NavMeshBuildInput;
using platform::NavObstacle;

// Splits the quad along its a-c diagonal. The base is read before the vertices are added, so a
// second quad, with base 4, gets the indices 4, 5, 6 and 4, 6, 7. Corners are not shared between
// quads. Pass them in the order used below, where the cross product of b - a and c - a points up.
void AddQuad(NavMeshBuildInput& input, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    const int base = static_cast<int>(input.vertices.size());
    input.vertices.insert(input.vertices.end(), {a, b, c, d});
    input.indices.insert(input.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Floor in 10 m tiles, two ramps up to a plateau, and a handful of boxes.
NavMeshBuildInput Arena() {
    NavMeshBuildInput input;
    constexpr float kHalf = 100.0f;
    constexpr float kTile = 10.0f;
    // Tile corners run from -100 to 90, so there are 20 tiles a side: 400 quads or 800 triangles.
    // The steps of 10 are exact in float, so no tile is lost or added by rounding.
    for (float x = -kHalf; x < kHalf; x += kTile) {
        for (float z = -kHalf; z < kHalf; z += kTile) {
            AddQuad(input, {x, 0, z}, {x, 0, z + kTile}, {x + kTile, 0, z + kTile}, {x + kTile, 0, z});
        }
    }
    // Each ramp climbs 4 m over 20 m, about 11.3 degrees, and its upper edge at z = -40 lies on
    // the edge of the plateau, which spans x from 40 to 70. A gap in height there would cut the
    // plateau off from the floor.
    AddQuad(input, {40, 0, -60}, {40, 4, -40}, {50, 4, -40}, {50, 0, -60});
    AddQuad(input, {40, 4, -40}, {40, 4, -20}, {70, 4, -20}, {70, 4, -40});
    AddQuad(input, {60, 0, -60}, {60, 4, -40}, {70, 4, -40}, {70, 0, -60});
    input.obstacles = {
        NavObstacle::FromYaw({0, 1, 0}, {8, 1, 8}, 0),
        NavObstacle::FromYaw({-50, 1, 40}, {15, 1, 2}, 30),
        NavObstacle::FromYaw({50, 1, 50}, {3, 2, 3}, 45),
        NavObstacle::FromYaw({-60, 1, -60}, {5, 1, 12}, 0),
        NavObstacle::FromYaw({20, 1, -80}, {10, 1, 1.5f}, 75),
        NavObstacle::FromYaw({-20, 1, 70}, {2, 1, 2}, 10),
    };
    return input;
}

void BM_BakeArena200(benchmark::State& state) {
    // The input is made once; each iteration bakes it again into the same data object.
    const NavMeshBuildInput input = Arena();
    const platform::NavMeshBuildSettings settings;
    platform::NavMeshData data;
    for (auto _ : state) {
        const bool built = data.Build(input, settings);
        benchmark::DoNotOptimize(built);
        if (!built) state.SkipWithError("bake failed");
    }
    state.counters["polygons"] = data.PolygonCount();
}
BENCHMARK(BM_BakeArena200)->Unit(benchmark::kMillisecond);

void BM_PathQuery(benchmark::State& state) {
    platform::NavMeshData data;
    if (!data.Build(Arena(), {})) {
        state.SkipWithError("bake failed");
        return;
    }
    // Seeded before the points are drawn, so that runs are compared on the same pairs.
    platform::Random::InitState(42);
    std::vector<std::pair<glm::vec3, glm::vec3>> pairs(1024);
    for (auto& [from, to] : pairs) {
        data.RandomPoint(from);
        data.RandomPoint(to);
    }
    platform::NavMeshPath path;
    // Warm-up over every pair with the same path object that the loop uses, so that storage which
    // grows with the longest path has grown before the allocation count is read.
    for (const auto& [from, to] : pairs) data.CalculatePath(from, to, platform::NavMesh::AllAreas, path);

    std::size_t index = 0;
    std::size_t corners = 0;
    std::size_t complete = 0;
    const long long allocationsBefore = heap::allocations.load();
    for (auto _ : state) {
        // Wraps round the pairs: query 1023 takes the last one and query 1024 the first again. A
        // run shorter than 1024 iterations sees only the first pairs.
        const auto& [from, to] = pairs[index++ % pairs.size()];
        data.CalculatePath(from, to, platform::NavMesh::AllAreas, path);
        corners += path.corners().size();
        // Averaged below into a share: 1 means that every query reached its goal, and a partial
        // path or a failed query lowers it.
        complete += path.status == platform::NavMeshPathStatus::PathComplete ? 1 : 0;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["heap_allocs_per_query"] =
        static_cast<double>(heap::allocations.load() - allocationsBefore) / iterations;
    // Mean corners per query, which shows whether a change in time comes with longer or shorter
    // paths.
    state.counters["corners"] = static_cast<double>(corners) / iterations;
    state.counters["complete"] = static_cast<double>(complete) / iterations;
}
BENCHMARK(BM_PathQuery)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
