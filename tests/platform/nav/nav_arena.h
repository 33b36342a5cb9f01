// Geometry helpers for the nav tests: flat quads, wound counter-clockwise seen from above.
#pragma once

#include "platform/nav/nav_mesh.h"

namespace navtest {

inline void AddQuad(platform::NavMeshBuildInput& input, float minX, float minZ, float maxX, float maxZ,
                    float y = 0.0f) {
    const int base = static_cast<int>(input.vertices.size());
    input.vertices.insert(input.vertices.end(),
                          {{minX, y, minZ}, {minX, y, maxZ}, {maxX, y, maxZ}, {maxX, y, minZ}});
    input.indices.insert(input.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A 60 x 60 arena centred on the origin; the island is 10 x 10, 20 m east of it.
constexpr float kArenaHalf = 30.0f;
constexpr float kIslandMinX = 50.0f;
constexpr float kIslandMaxX = 60.0f;

inline platform::NavMeshBuildInput ArenaWithIsland(std::vector<platform::NavObstacle> obstacles) {
    platform::NavMeshBuildInput input;
    AddQuad(input, -kArenaHalf, -kArenaHalf, kArenaHalf, kArenaHalf);
    AddQuad(input, kIslandMinX, -5.0f, kIslandMaxX, 5.0f);
    input.obstacles = std::move(obstacles);
    return input;
}

}  // namespace navtest
