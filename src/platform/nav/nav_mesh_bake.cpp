/*
 * Turns world-space triangles and obstacle boxes into the bytes of one Detour tile by running the
 * Recast stages in a fixed order. BakeTile checks the input and the grid size, has Voxelize
 * produce a compact height field, lets MarkObstacle cut the boxes out of it, then erodes,
 * partitions, contours and polygonizes it before CreateTile packs the result. One rcConfig, filled
 * by MakeConfig and completed by rcCalcGridSize, carries the settings through these stages. A
 * failed stage logs its reason through Fail and ends the bake, whereas a bad obstacle is logged
 * and skipped.
 */
#include "platform/nav/nav_mesh_bake.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/log/debug.h"

namespace platform::nav {
namespace {

// Recast's own messages go to our log.
class BuildContext final : public rcContext {
public:
    // True switches the context's logging on; with it off, Recast would not call doLog at all.
    BuildContext() : rcContext(true) {}

protected:
    // Errors and warnings are forwarded and progress messages dropped. The text is cut by the
    // length Recast passes, not by looking for a terminator.
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        const std::string text = "nav mesh build: " + std::string(message, static_cast<std::size_t>(length));
        if (category == RC_LOG_ERROR) {
            Debug::LogError(text);
        } else if (category == RC_LOG_WARNING) {
            Debug::LogWarning(text);
        }
    }
};

// Recast objects come from rcAlloc functions, so each must go back through its own rcFree function
// instead of delete. The overloads pick it by type, and an early return from any stage frees what
// was built so far.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// Keeps the voxel grid within what Recast's 16-bit vertex coordinates and memory allow.
constexpr int kMaxGridSide = 16384;
// 16,777,216 cells: a 4096 x 4096 grid just fits, and a side of 16384 leaves 1024 for the other.
constexpr std::int64_t kMaxGridCells = 16 * 1024 * 1024;

// Returns false so that a bool stage can write "return Fail(...)". Voxelize returns a pointer, so
// it calls this for the log alone and then returns null.
bool Fail(const std::string& message) {
    Debug::LogError("nav mesh build: " + message);
    return false;
}

bool IsFinite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Must pass before MakeConfig and Voxelize: the bounds are seeded from the first vertex, and
// Recast follows indices into the vertex array without checking them.
bool CheckGeometry(const NavMeshBuildInput& input) {
    if (input.vertices.empty() || input.indices.empty())
        return Fail("no geometry (empty vertices or indices)");
    if (input.indices.size() % 3 != 0) {
        return Fail("index count " + std::to_string(input.indices.size()) + " is not a multiple of 3");
    }
    for (std::size_t i = 0; i < input.vertices.size(); ++i) {
        if (!IsFinite(input.vertices[i])) return Fail("vertex " + std::to_string(i) + " is not finite");
    }
    const auto vertexCount = static_cast<int>(input.vertices.size());
    for (std::size_t i = 0; i < input.indices.size(); ++i) {
        if (input.indices[i] < 0 || input.indices[i] >= vertexCount) {
            return Fail("index " + std::to_string(i) + " (" + std::to_string(input.indices[i]) +
                        ") is out of range for " + std::to_string(vertexCount) + " vertices");
        }
    }
    return true;
}

// Converts world-unit settings to whole cells, rounding against the agent: height and radius go
// up, climb goes down. With cellHeight 0.25, a height of 1.9 (7.6 cells) becomes 8 and a climb of
// 0.4 (1.6 cells) becomes 1. The grid's width and height stay zero here; BakeTile fills them in
// after the size check.
rcConfig MakeConfig(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings,
                    const std::vector<float>& vertices) {
    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    config.walkableSlopeAngle = settings.agentMaxSlope;
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / settings.cellHeight));
    config.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / settings.cellHeight));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / settings.cellSize));
    config.maxEdgeLen = static_cast<int>(settings.edgeMaxLen / settings.cellSize);
    config.maxSimplificationError = settings.edgeMaxError;
    // The settings give a region's side in cells while Recast wants an area, so a size of 8
    // becomes 64 cells.
    config.minRegionArea = settings.regionMinSize * settings.regionMinSize;
    config.mergeRegionArea = settings.regionMergeSize * settings.regionMergeSize;
    config.maxVertsPerPoly = settings.vertsPerPoly;
    // Zero turns off Recast's height sampling along edges and inside polygons; spacings under 0.9
    // cells are mapped to it. Otherwise a setting of 6 with 0.3 cells samples every 1.8 units.
    config.detailSampleDist =
        settings.detailSampleDist < 0.9f ? 0.0f : settings.cellSize * settings.detailSampleDist;
    config.detailSampleMaxError = settings.cellHeight * settings.detailSampleMaxError;
    // The bounds come from the vertices alone, so obstacles never enlarge the grid, while a vertex
    // that no triangle uses still does.
    rcCalcBounds(vertices.data(), static_cast<int>(input.vertices.size()), config.bmin, config.bmax);
    return config;
}

// Works in floats, before rcCalcGridSize converts to int, so a huge extent is refused instead of
// overflowing. The extra cell covers that function's rounding. A 5000 unit span with 0.3 cells
// needs about 16667 cells and is refused.
bool CheckGridSize(const rcConfig& config) {
    const float width = (config.bmax[0] - config.bmin[0]) / config.cs;
    const float height = (config.bmax[2] - config.bmin[2]) / config.cs;
    if (width + 1 > kMaxGridSide || height + 1 > kMaxGridSide ||
        static_cast<std::int64_t>(width + 1) * static_cast<std::int64_t>(height + 1) > kMaxGridCells) {
        return Fail("geometry spans " + std::to_string(width) + " x " + std::to_string(height) +
                    " cells, more than the grid allows; raise cellSize");
    }
    return true;
}

// 2D convex hull (x, z) of the points, counter-clockwise; fewer than 3 points when degenerate.
int FootprintHull(std::array<glm::vec3, 8> points, std::array<glm::vec3, 16>& hull) {
    // Monotone chain hull: it needs the points ordered by x, then z, so that each pass sweeps in
    // one direction.
    std::sort(points.begin(), points.end(),
              [](glm::vec3 a, glm::vec3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    auto cross = [](glm::vec3 o, glm::vec3 a, glm::vec3 b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    // The first pass sweeps towards +x for one side of the hull, the second comes back for the
    // other, and chainStart stops the second from popping points of the first. The first leaves at
    // most 7 entries and the second adds at most 8, so 16 slots are enough.
    int count = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const int chainStart = count;
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 point = pass == 0 ? points[i] : points[7 - i];
            // Drops the middle point unless the turn is clearly to the left, which also removes
            // duplicates. The eight corners of an upright box fall on four places twice and leave
            // 4 points; a box flattened to a line or a point ends with 2.
            while (count >= chainStart + 2 && cross(hull[count - 2], hull[count - 1], point) <= 1e-6f)
                --count;
            hull[count++] = point;
        }
        --count;  // the last point of each chain starts the other
    }
    return count;
}

// Blocks the box's footprint over one height range instead of its exact tilted volume. For a box
// from y 1.5 to 3 and an agent 2 high, the range is -0.5 to 3, so a floor at 0 under it is closed.
void MarkObstacle(rcContext& context, const NavObstacle& obstacle, std::size_t index, float agentHeight,
                  rcCompactHeightfield& field) {
    const float rotationLength = glm::length(obstacle.rotation);
    if (!IsFinite(obstacle.centre) || !IsFinite(obstacle.halfExtents) || !std::isfinite(rotationLength) ||
        rotationLength < 1e-6f || glm::any(glm::lessThan(obstacle.halfExtents, glm::vec3(0.0f)))) {
        Debug::LogError("nav mesh build: obstacle " + std::to_string(index) +
                        " has a non-finite or negative size or a bad rotation; skipped");
        return;
    }
    // Only a unit quaternion is a pure rotation; any other length would distort the corners.
    const glm::quat rotation = obstacle.rotation / rotationLength;
    std::array<glm::vec3, 8> corners;
    float bottom = obstacle.centre.y;
    float top = obstacle.centre.y;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the signs, so i = 5 gives +x, -y, +z and the loop visits
        // each corner once.
        const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        corners[i] = obstacle.centre + rotation * (sign * obstacle.halfExtents);
        bottom = std::min(bottom, corners[i].y);
        top = std::max(top, corners[i].y);
    }
    std::array<glm::vec3, 16> hull;
    const int hullCount = FootprintHull(corners, hull);
    if (hullCount < 3) {
        Debug::LogError("nav mesh build: obstacle " + std::to_string(index) + " has no footprint; skipped");
        return;
    }
    // Recast tests x and z against this outline and takes the height range from separate
    // arguments, so the y values stored here have no effect.
    std::array<float, 16 * 3> polygon;
    for (int i = 0; i < hullCount; ++i) {
        polygon[i * 3 + 0] = hull[i].x;
        polygon[i * 3 + 1] = hull[i].y;
        polygon[i * 3 + 2] = hull[i].z;
    }
    // Ground up to an agent height below the box is blocked too: the agent's body would hit it.
    rcMarkConvexPolyArea(&context, polygon.data(), hullCount, bottom - agentHeight, top, RC_NULL_AREA, field);
}

// Returns null after logging when a step fails. The solid height field is needed only to derive
// the compact one and is freed on return.
RecastPtr<rcCompactHeightfield> Voxelize(rcContext& context, const rcConfig& config,
                                         const NavMeshBuildInput& input, const std::vector<float>& vertices) {
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin,
                                       config.bmax, config.cs, config.ch)) {
        Fail("could not create the height field");
        return nullptr;
    }
    const auto vertexCount = static_cast<int>(input.vertices.size());
    const auto triangleCount = static_cast<int>(input.indices.size() / 3);
    // Every triangle starts as unwalkable and rcMarkWalkableTriangles upgrades those within the
    // slope limit. Steep and downward-facing ones are still rasterized, so they remain as solid
    // walls and ceilings.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), RC_NULL_AREA);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, vertices.data(), vertexCount,
                            input.indices.data(), triangleCount, areas.data());
    if (!rcRasterizeTriangles(&context, vertices.data(), vertexCount, input.indices.data(), areas.data(),
                              triangleCount, *solid, config.walkableClimb)) {
        Fail("could not rasterize the triangles");
        return nullptr;
    }
    // This filter can make spans walkable again, such as low kerbs within the climb height, so it
    // runs first. The next two then take away ledges and spans without headroom, including any it
    // has just restored.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> field(rcAllocCompactHeightfield());
    if (!field ||
        !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *field)) {
        Fail("could not build the compact height field");
        return nullptr;
    }
    return field;
}

bool CreateTile(const rcConfig& config, const NavMeshBuildSettings& settings, rcPolyMesh& mesh,
                const rcPolyMeshDetail& detail, std::vector<unsigned char>& tileData) {
    // Replaces Recast's generic walkable id with ours and sets flag bit 0 (value 1). Flags left at
    // zero would match no include mask in a Detour filter.
    for (int i = 0; i < mesh.npolys; ++i) {
        mesh.areas[i] = kGroundArea;
        mesh.flags[i] = static_cast<unsigned short>(1u << kGroundArea);
    }
    dtNavMeshCreateParams params{};
    params.verts = mesh.verts;
    params.vertCount = mesh.nverts;
    params.polys = mesh.polys;
    params.polyAreas = mesh.areas;
    params.polyFlags = mesh.flags;
    params.polyCount = mesh.npolys;
    params.nvp = mesh.nvp;
    params.detailMeshes = detail.meshes;
    params.detailVerts = detail.verts;
    params.detailVertsCount = detail.nverts;
    params.detailTris = detail.tris;
    params.detailTriCount = detail.ntris;
    // Detour takes these in world units, so the original settings are used and not the cell counts
    // in config.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, mesh.bmin);
    rcVcopy(params.bmax, mesh.bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return Fail("could not create the Detour tile data");
    // Copied into the caller's vector so that the tile has an ordinary owner; Detour's own buffer
    // must then go back through dtFree.
    tileData.assign(data, data + size);
    dtFree(data);
    return true;
}

}  // namespace

// tileData is written only by CreateTile at the very end, so a bake that fails earlier leaves it
// as it was passed in.
bool BakeTile(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings,
              std::vector<unsigned char>& tileData) {
    if (!settings.Validate() || !CheckGeometry(input)) return false;
    std::vector<float> vertices;
    vertices.reserve(input.vertices.size() * 3);
    for (glm::vec3 vertex : input.vertices) vertices.insert(vertices.end(), {vertex.x, vertex.y, vertex.z});

    BuildContext context;
    rcConfig config = MakeConfig(input, settings, vertices);
    if (!CheckGridSize(config)) return false;
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    // Recast's rasterizer needs at least one cell each way.
    if (config.width < 1 || config.height < 1)
        return Fail("no walkable surface (the geometry has no extent seen from above)");

    RecastPtr<rcCompactHeightfield> field = Voxelize(context, config, input, vertices);
    if (!field) return false;
    // Obstacles are cut out before erosion, so the agent radius also keeps paths off their sides.
    for (std::size_t i = 0; i < input.obstacles.size(); ++i) {
        MarkObstacle(context, input.obstacles[i], i, settings.agentHeight, *field);
    }
    // Shrinks the walkable area by the agent radius, so the finished polygons show where the
    // agent's centre may be and queries can treat it as a point.
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *field))
        return Fail("could not erode the walkable area");
    // rcBuildRegions grows its regions from this distance field, so it must be built after the
    // last change to the walkable area. The 0 passed below is the border size: a single tile has
    // no neighbours to overlap.
    if (!rcBuildDistanceField(&context, *field)) return Fail("could not build the distance field");
    if (!rcBuildRegions(&context, *field, 0, config.minRegionArea, config.mergeRegionArea)) {
        return Fail("could not build the regions");
    }
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&context, *field, config.maxSimplificationError, config.maxEdgeLen,
                                      *contours, RC_CONTOUR_TESS_WALL_EDGES)) {
        return Fail("could not build the contours");
    }
    RecastPtr<rcPolyMesh> mesh(rcAllocPolyMesh());
    if (!mesh || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *mesh)) {
        return Fail("could not build the polygon mesh");
    }
    // An empty mesh is no error to Recast, so it is caught here, where the message can name the
    // likely causes.
    if (mesh->npolys == 0) return Fail("no walkable surface (check the slope limit, winding and obstacles)");
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    // Reads surface heights back from the compact field, which therefore has to live until this
    // stage.
    if (!detail || !rcBuildPolyMeshDetail(&context, *mesh, *field, config.detailSampleDist,
                                          config.detailSampleMaxError, *detail)) {
        return Fail("could not build the detail mesh");
    }
    return CreateTile(config, settings, *mesh, *detail, tileData);
}

}  // namespace platform::nav
