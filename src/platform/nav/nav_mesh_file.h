// Baked nav mesh files: a level's nav mesh baked ahead of time and stored beside the level, so the
// level loads it instead of baking. A small binary format, little-endian:
//   "VNAV"  magic (4 bytes)
//   u32     format version (kNavMeshFileVersion)
//   u64     geometry hash: GeometryHash of the build input and settings the mesh was baked from
//   u32     length of the level's name, then the name's bytes (UTF-8, no terminator)
//   u32     length of the Detour tile
//   u64     FNV-1a checksum of the tile's bytes
//   ...     the Detour tile (native layout, as Detour loads it)
// A reader rejects anything that does not match exactly: a file that is missing, not a nav file,
// of another version, truncated or longer than its header says, damaged, baked for another level
// or from other geometry. The caller then bakes afresh and says why.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/nav/nav_mesh.h"

namespace platform {

constexpr std::uint32_t kNavMeshFileVersion = 1;

enum class NavMeshFileStatus {
    Ok = 0,
    Missing,
    Unreadable,
    NotANavFile,
    WrongVersion,
    Truncated,
    Damaged,
    OtherLevel,
    Stale,
};

struct NavMeshFileContents {
    std::string level;
    std::uint64_t geometryHash = 0;
    std::vector<unsigned char> tile;
};

// A hash of the geometry and settings a bake depends on. Coordinates are rounded to millimetres
// first, so the same level gives the same hash on every build of the game.
std::uint64_t GeometryHash(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings);

// Writes the file in one go (to a temporary beside it, then renamed over it). False and a reason
// when the folder cannot be written.
bool WriteNavMeshFile(const std::filesystem::path& file, const NavMeshFileContents& contents,
                      std::string& error);

// Reads and checks the file against the level and hash the caller expects. On anything but Ok,
// `problem` says what is wrong in words ("is truncated: 120 of 4096 bytes") and contents is empty.
NavMeshFileStatus ReadNavMeshFile(const std::filesystem::path& file, const std::string& expectedLevel,
                                  std::uint64_t expectedHash, NavMeshFileContents& contents,
                                  std::string& problem);

}  // namespace platform
