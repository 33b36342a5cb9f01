// Navigation mesh: baked with Recast from a level's static triangles and obstacle boxes, queried
// with Detour for paths, nearest points and random points.
//
// NavMeshData owns one baked mesh (a single tile) and the query object over it. The level loader
// fills a NavMeshBuildInput, calls Build, and hands the mesh to the NavMesh facade with SetActive;
// a mesh baked ahead of time is loaded from its tile with Load (nav_mesh_file.h stores it);
// the data must outlive its time as the active mesh (its destructor clears it from the facade).
// Queries are logically const but share scratch storage inside the mesh: one thread only, no
// re-entrance. Once a NavMeshPath has grown to its size, a path query allocates nothing.
//
// Area ids: walkable ground is area 0. An area mask is a bitfield over area ids (area 0 is bit 0);
// NavMesh::AllAreas (-1) accepts every area.
#pragma once

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/nav/nav_mesh_settings.h"

namespace platform {

// An oriented box whose interior is not walkable; the agent radius keeps paths off its sides.
// It also blocks ground below it closer than the agent height, where the agent would not fit.
struct NavObstacle {
    glm::vec3 centre{0.0f};
    glm::vec3 halfExtents{0.5f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    // A box turned about +y by yawDegrees (90 turns +z into +x).
    static NavObstacle FromYaw(glm::vec3 centre, glm::vec3 halfExtents, float yawDegrees);
};

// World-space triangles (three indices each, counter-clockwise seen from above for ground, that is
// outward normals of a right-handed mesh) and the obstacles to cut out of them.
struct NavMeshBuildInput {
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;
    std::vector<NavObstacle> obstacles;

    // Appends the twelve triangles of a solid oriented box (a box collider of the map), wound as above.
    void AddBox(glm::vec3 centre, glm::vec3 halfExtents, glm::quat rotation = {1.0f, 0.0f, 0.0f, 0.0f});
};

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

// The result of a path query. Keeps its corner storage between queries; room for the corners of
// an arena-sized path is taken up front, so a query in the middle of a round does not allocate.
class NavMeshPath {
public:
    static constexpr std::size_t RESERVED_CORNERS = 32;

    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    NavMeshPath() { _corners.reserve(RESERVED_CORNERS); }

    // From the start point to the end point (or the nearest reachable point of a partial path).
    const std::vector<glm::vec3>& corners() const { return _corners; }
    // Empties the corners (keeping their storage) and marks the path invalid.
    void ClearCorners();

private:
    friend class NavMeshData;
    std::vector<glm::vec3> _corners;
};

// A sampled point on the mesh: position, surface normal, distance from the query point and the
// area mask bit of its polygon. On a miss, hit is false and distance is infinite.
struct NavMeshHit {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    int mask = 0;
    bool hit = false;
};

class NavMeshData {
public:
    NavMeshData();
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    // Bakes the mesh, replacing any earlier one. On empty or malformed input, bad settings or a failed
    // stage it logs the reason and returns false, leaving no mesh.
    bool Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings);
    // Loads a tile baked earlier (TileData of a built mesh), replacing any earlier mesh; the settings
    // are those it was baked with. False, logged, and no mesh when Detour refuses the tile.
    bool Load(std::vector<unsigned char> tileData, const NavMeshBuildSettings& settings);
    // The baked Detour tile, for storing; empty before a successful build or load.
    const std::vector<unsigned char>& TileData() const;
    bool IsBuilt() const;
    int PolygonCount() const;

    // Complete, partial (goal unreachable: the corners end at the nearest reachable point) or invalid
    // (no polygon near either end, no mesh, bad input: no corners). True for a complete or partial path.
    // Each end snaps to the nearest polygon within 2·agentRadius (at least 2 m) sideways and
    // 2·agentHeight (at least 4 m) up or down; the corners lie on the mesh.
    bool CalculatePath(glm::vec3 sourcePosition, glm::vec3 targetPosition, int areaMask,
                       NavMeshPath& path) const;
    // The nearest point on the mesh within maxDistance of sourcePosition.
    bool SamplePosition(glm::vec3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) const;
    // A point uniformly distributed over the mesh area, drawn from platform::Random.
    bool RandomPoint(glm::vec3& point) const;
    // Appends every polygon edge once, as pairs of points.
    void AppendDebugLines(std::vector<glm::vec3>& lineVertices) const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

// Engine-style static calls on the active mesh. With no active mesh they log an error and fail
// (CalculatePath leaves an invalid path with no corners).
class NavMesh {
public:
    static constexpr int AllAreas = -1;

    static void SetActive(NavMeshData* data);
    static NavMeshData* Active();

    static bool CalculatePath(glm::vec3 sourcePosition, glm::vec3 targetPosition, int areaMask,
                              NavMeshPath& path);
    static bool SamplePosition(glm::vec3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask);
    static bool RandomPoint(glm::vec3& point);
};

}  // namespace platform
