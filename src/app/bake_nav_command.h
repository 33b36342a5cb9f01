// `vantor bake-nav [LEVEL...]`: bakes the nav mesh of each level template ahead of time into the
// file its NavMeshSurface names (`bakedFile`, beside the level), so levels load it instead of
// baking. Without arguments it takes every template under levels/ whose root has such a surface.
// A file that is already current is left as it is. One line per level on `out`; errors on the log.
// Returns 0 when every level named or found is current or baked, 1 otherwise.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// `levels` are resource paths ("levels/island_ring"); the engine's resource root must be set.
int RunBakeNavCommand(const std::vector<std::string>& levels, std::ostream& out);
