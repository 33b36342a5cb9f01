// Internal to the nav module: the Recast stage that turns build input into one Detour tile.
#pragma once

#include <vector>

#include "platform/nav/nav_mesh.h"

namespace platform::nav {

// Walkable ground gets this area id; each polygon's flags are the bit of its area.
constexpr unsigned char kGroundArea = 0;

// Fills tileData with a Detour tile (for dtNavMesh::init without DT_TILE_FREE_DATA; the caller keeps
// it alive as long as the nav mesh). Logs the reason and returns false when the bake fails.
bool BakeTile(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings,
              std::vector<unsigned char>& tileData);

}  // namespace platform::nav
