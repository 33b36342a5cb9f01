/*
 * Wraps a single Detour tile and a query object, and answers path, nearest-point and random-point
 * queries on them. Build bakes a tile and passes it to Load, which creates the mesh and the query
 * and stores them only when both succeed; IsBuilt tests for that query. Path and sample queries
 * first snap positions to polygons through Impl::FindNearest, with a filter made from the area
 * mask. The NavMesh statics forward to whichever NavMeshData was made active through a non-owning
 * pointer, and fail with a logged error when there is none.
 */
#include "platform/nav/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/log/debug.h"
#include "platform/nav/nav_mesh_bake.h"
#include "platform/random/random.h"
#include "platform/run/engine_owned.h"

namespace platform {
namespace {

// Size of the query's node pool. It bounds the memory and work of a search; one that runs out of
// nodes may yield only a partial path.
constexpr int kMaxSearchNodes = 2048;
constexpr int kMaxPathPolygons = 1024;
// A straight path has at most one corner per portal plus both ends.
constexpr int kMaxCorners = kMaxPathPolygons + 1;

struct DetourDeleter {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

bool IsFinite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

glm::vec3 ToVec(const float* p) {
    return {p[0], p[1], p[2]};
}

// Polygon flags carry the bit of their area (see nav_mesh_bake.h), so a mask filters by area.
dtQueryFilter MakeFilter(int areaMask) {
    dtQueryFilter filter;
    // Detour polygon flags are 16 bits wide, so only areas 0 to 15 can be selected. AllAreas (-1)
    // becomes 0xFFFF, a mask of 1 accepts area 0 only, and a mask of 0 matches no polygon.
    filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xFFFFu));
    filter.setExcludeFlags(0);
    return filter;
}

// Detour wants [0, 1); our generator may return exactly 1.
float RandomUnit() {
    // Exactly 1 becomes the largest float below it, about 0.99999994; smaller values pass through
    // unchanged.
    return std::min(Random::value(), std::nextafter(1.0f, 0.0f));
}

// The nav mesh the queries run on: the loaded level's.
struct ActiveNavMesh {
    NavMeshData* data = nullptr;
};

// Returns a reference to the slot itself, so SetActive assigns through it while the other calls
// read it.
NavMeshData*& ActiveData() {
    return EngineOwned<ActiveNavMesh>().data;
}

}  // namespace

NavObstacle NavObstacle::FromYaw(glm::vec3 centre, glm::vec3 halfExtents, float yawDegrees) {
    return {centre, halfExtents, glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f))};
}

void NavMeshBuildInput::AddBox(glm::vec3 centre, glm::vec3 halfExtents, glm::quat rotation) {
    // A negative half extent would mirror the box and turn its triangles inside out, so only the
    // magnitude is used.
    const glm::vec3 half = glm::abs(halfExtents);
    for (int axis = 0; axis < 3; ++axis) {
        // (axis, u, v) is a right-handed frame, so this corner order runs counter-clockwise about +axis.
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        constexpr float kOrder[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const float side : {-1.0f, 1.0f}) {
            // Each face gets its own four vertices, so a box adds 24 vertices and 36 indices.
            // Starting from the current size lets boxes be appended after other geometry: the
            // second face of a first box has base 4 and uses 4, 5, 6 and 4, 6, 7.
            const int base = static_cast<int>(vertices.size());
            for (int i = 0; i < 4; ++i) {
                glm::vec3 local(0.0f);
                local[axis] = side;
                local[u] = kOrder[i][0];
                // Seen from outside, the far face looks the other way, so the same order would
                // wind clockwise there; negating v reverses it and keeps the normal pointing out.
                local[v] = side > 0 ? kOrder[i][1] : -kOrder[i][1];  // mirrored on the far side
                // Scaled while still in the box's own axes, then rotated, then moved; another
                // order would skew or misplace a turned box.
                vertices.push_back(centre + rotation * (local * half));
            }
            indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
}

void NavMeshPath::ClearCorners() {
    _corners.clear();
    status = NavMeshPathStatus::PathInvalid;
}

struct NavMeshData::Impl {
    // Declared before the mesh that points into it, so it is released after it.
    std::vector<unsigned char> tileData;
    std::unique_ptr<dtNavMesh, DetourDeleter> mesh;
    // Holds a pointer to the mesh, so it is declared last and destroyed first; Reset follows the
    // same order.
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> query;
    // Half size of the box searched around each end of a path, as x, y, z. Load replaces it with
    // values that fit the agent.
    float halfExtents[3] = {2.0f, 4.0f, 2.0f};
    // Scratch for path queries, kept here so a query allocates nothing.
    std::array<dtPolyRef, kMaxPathPolygons> polygons{};
    std::array<float, kMaxCorners * 3> straightPath{};

    void Reset() {
        query.reset();
        mesh.reset();
        tileData.clear();
    }

    // Finds the polygon nearest to position inside the box of half size extents, and the closest
    // point on it. Detour reports success even when the box holds no matching polygon and leaves
    // ref at 0, so both are checked.
    bool FindNearest(glm::vec3 position, const float* extents, const dtQueryFilter& filter, dtPolyRef& ref,
                     float* nearest) const {
        const float centre[3] = {position.x, position.y, position.z};
        ref = 0;
        const dtStatus status = query->findNearestPoly(centre, extents, &filter, &ref, nearest);
        return dtStatusSucceed(status) && ref != 0;
    }

    // Upward unit normal of a polygon (Newell's method over its vertices).
    glm::vec3 PolygonNormal(dtPolyRef ref) const {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        // The unchecked lookup does not validate the reference, so ref must come fresh from a
        // query on this same mesh.
        mesh->getTileAndPolyByRefUnsafe(ref, &tile, &poly);
        glm::vec3 normal(0.0f);
        for (int i = 0; i < poly->vertCount; ++i) {
            const glm::vec3 a = ToVec(&tile->verts[poly->verts[i] * 3]);
            const glm::vec3 b = ToVec(&tile->verts[poly->verts[(i + 1) % poly->vertCount] * 3]);
            // Each edge adds its share, and the sum is a normal whose length is twice the
            // polygon's area. A flat unit square with corners (0,0), (0,1), (1,1), (1,0) in x and
            // z sums to (0, 2, 0).
            normal +=
                glm::vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
        }
        const float length = glm::length(normal);
        // A polygon with almost no area has no usable direction, so straight up is returned
        // instead of dividing by nearly zero.
        if (length < 1e-6f) return {0.0f, 1.0f, 0.0f};
        return (normal.y < 0.0f ? -normal : normal) / length;
    }

    template <typename Visit>
    void ForEachTile(Visit visit) const {
        // The const reference selects Detour's public const getTile; the non-const overload is
        // private. Slots that hold no tile have a null header and are skipped.
        const dtNavMesh& navMesh = *mesh;
        for (int i = 0; i < navMesh.getMaxTiles(); ++i) {
            const dtMeshTile* tile = navMesh.getTile(i);
            if (tile != nullptr && tile->header != nullptr) visit(*tile);
        }
    }
};

NavMeshData::NavMeshData() : _impl(std::make_unique<Impl>()) {}

NavMeshData::~NavMeshData() {
    // Only the active mesh clears the slot, so destroying an old level's data after a new one
    // became active leaves the new one in place.
    if (NavMesh::Active() == this) NavMesh::SetActive(nullptr);
}

bool NavMeshData::Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings) {
    // Dropped before baking, so a failed bake leaves no mesh rather than the previous one.
    _impl->Reset();
    std::vector<unsigned char> tileData;
    if (!nav::BakeTile(input, settings, tileData)) return false;
    return Load(std::move(tileData), settings);
}

bool NavMeshData::Load(std::vector<unsigned char> tileData, const NavMeshBuildSettings& settings) {
    _impl->Reset();
    std::unique_ptr<dtNavMesh, DetourDeleter> mesh(dtAllocNavMesh());
    // The flags argument is 0, so Detour uses the buffer in place and does not free it. The vector
    // stays the owner and must live as long as the mesh.
    if (tileData.empty() || !mesh ||
        dtStatusFailed(mesh->init(tileData.data(), static_cast<int>(tileData.size()), 0))) {
        Debug::LogError("nav mesh: Detour could not load the baked tile");
        return false;
    }
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), kMaxSearchNodes))) {
        Debug::LogError("nav mesh: could not create the Detour query");
        return false;
    }
    _impl->tileData = std::move(tileData);  // the buffer moves, so the mesh's pointers into it stay valid
    _impl->mesh = std::move(mesh);
    _impl->query = std::move(query);
    // The search box grows with the agent but has a floor: a radius of 0.5 gives 2, a radius of
    // 1.5 gives 3. Likewise a height of 1.8 gives 4 and a height of 3 gives 6.
    const float horizontal = std::max(2.0f, 2.0f * settings.agentRadius);
    _impl->halfExtents[0] = horizontal;
    _impl->halfExtents[1] = std::max(4.0f, 2.0f * settings.agentHeight);
    _impl->halfExtents[2] = horizontal;
    return true;
}

const std::vector<unsigned char>& NavMeshData::TileData() const {
    return _impl->tileData;
}

bool NavMeshData::IsBuilt() const {
    return _impl->query != nullptr;
}

int NavMeshData::PolygonCount() const {
    if (!IsBuilt()) return 0;
    int count = 0;
    _impl->ForEachTile([&](const dtMeshTile& tile) { count += tile.header->polyCount; });
    return count;
}

bool NavMeshData::CalculatePath(glm::vec3 sourcePosition, glm::vec3 targetPosition, int areaMask,
                                NavMeshPath& path) const {
    // Cleared before any check, so each early return leaves an invalid path with no corners from
    // an earlier query.
    path.ClearCorners();
    if (!IsBuilt()) {
        Debug::LogError("NavMeshData::CalculatePath: no mesh has been built");
        return false;
    }
    if (!IsFinite(sourcePosition) || !IsFinite(targetPosition)) {
        Debug::LogError("NavMeshData::CalculatePath: source or target is not finite");
        return false;
    }
    // The method is const, but constness does not reach through the unique_ptr, so the scratch
    // arrays can be written. This is why two queries must not overlap.
    Impl& impl = *_impl;
    const dtQueryFilter filter = MakeFilter(areaMask);
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    float startPoint[3];
    float endPoint[3];
    if (!impl.FindNearest(sourcePosition, impl.halfExtents, filter, startRef, startPoint) ||
        !impl.FindNearest(targetPosition, impl.halfExtents, filter, endRef, endPoint)) {
        return false;
    }
    int polygonCount = 0;
    dtStatus status = impl.query->findPath(startRef, endRef, startPoint, endPoint, &filter,
                                           impl.polygons.data(), &polygonCount, kMaxPathPolygons);
    if (dtStatusFailed(status) || polygonCount == 0) return false;
    // When the goal cannot be reached, Detour returns the route to the polygon it found closest to
    // it. The last-polygon test also catches a route cut short because it needed more than
    // kMaxPathPolygons.
    bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || impl.polygons[polygonCount - 1] != endRef;

    int cornerCount = 0;
    // Pulls the polygon corridor tight into corner points. If the corridor stops short of endRef,
    // Detour moves the end point onto the last polygon, so the corners still end on the mesh.
    status =
        impl.query->findStraightPath(startPoint, endPoint, impl.polygons.data(), polygonCount,
                                     impl.straightPath.data(), nullptr, nullptr, &cornerCount, kMaxCorners);
    if (dtStatusFailed(status) || cornerCount == 0) return false;
    partial = partial || dtStatusDetail(status, DT_BUFFER_TOO_SMALL);

    // Reuses the path's capacity, and allocates only when this route has more corners than the
    // path has had room for.
    path._corners.resize(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) path._corners[i] = ToVec(&impl.straightPath[i * 3]);
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

bool NavMeshData::SamplePosition(glm::vec3 sourcePosition, NavMeshHit& hit, float maxDistance,
                                 int areaMask) const {
    hit = NavMeshHit{};
    hit.distance = std::numeric_limits<float>::infinity();
    if (!IsBuilt()) {
        Debug::LogError("NavMeshData::SamplePosition: no mesh has been built");
        return false;
    }
    if (!IsFinite(sourcePosition) || !std::isfinite(maxDistance) || maxDistance <= 0.0f) {
        Debug::LogError("NavMeshData::SamplePosition: position or maxDistance is not finite and positive");
        return false;
    }
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    if (!_impl->FindNearest(sourcePosition, extents, MakeFilter(areaMask), ref, nearest)) return false;
    const glm::vec3 position = ToVec(nearest);
    const float distance = glm::length(position - sourcePosition);
    // The search covers a cube, but the limit is a sphere. With maxDistance 4, a point offset by
    // (3, 3, 3) lies inside the cube but is about 5.2 away, so it is a miss.
    if (distance > maxDistance) return false;

    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    _impl->mesh->getTileAndPolyByRefUnsafe(ref, &tile, &poly);
    hit.position = position;
    hit.normal = _impl->PolygonNormal(ref);
    hit.distance = distance;
    // Area 0 gives 1 and area 3 gives 8. Detour area ids go up to 63, so those from 31 up, which
    // do not fit as a positive int bit, report 0.
    hit.mask = poly->getArea() < 31 ? 1 << poly->getArea() : 0;
    hit.hit = true;
    return true;
}

bool NavMeshData::RandomPoint(glm::vec3& point) const {
    if (!IsBuilt()) {
        Debug::LogError("NavMeshData::RandomPoint: no mesh has been built");
        return false;
    }
    const dtQueryFilter filter = MakeFilter(NavMesh::AllAreas);
    dtPolyRef ref = 0;
    float position[3];
    // Detour calls RandomUnit both to choose a polygon and to place the point in it, so one call
    // draws several values from Random. On failure point keeps its old value.
    const dtStatus status = _impl->query->findRandomPoint(&filter, &RandomUnit, &ref, position);
    if (dtStatusFailed(status) || ref == 0) return false;
    point = ToVec(position);
    return true;
}

void NavMeshData::AppendDebugLines(std::vector<glm::vec3>& lineVertices) const {
    if (!IsBuilt()) return;
    _impl->ForEachTile([&](const dtMeshTile& tile) {
        for (int i = 0; i < tile.header->polyCount; ++i) {
            const dtPoly& poly = tile.polys[i];
            // Off-mesh connections are links between two points, not surface polygons, so they
            // have no outline to draw.
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            for (int j = 0; j < poly.vertCount; ++j) {
                const unsigned short neighbour = poly.neis[j];
                // An inner edge is shared by two polygons: draw it from the lower index only.
                const bool inner = neighbour != 0 && (neighbour & DT_EXT_LINK) == 0;
                // Detour stores a neighbour as its index plus one, with 0 for none. For polygons 2
                // and 5, polygon 2 holds 6 and draws the edge (5 is not below 2), while polygon 5
                // holds 3 and skips it. Border edges have no such neighbour and are drawn.
                if (inner && neighbour - 1 < i) continue;
                lineVertices.push_back(ToVec(&tile.verts[poly.verts[j] * 3]));
                lineVertices.push_back(ToVec(&tile.verts[poly.verts[(j + 1) % poly.vertCount] * 3]));
            }
        }
    });
}

void NavMesh::SetActive(NavMeshData* data) {
    ActiveData() = data;
}

NavMeshData* NavMesh::Active() {
    return ActiveData();
}

bool NavMesh::CalculatePath(glm::vec3 sourcePosition, glm::vec3 targetPosition, int areaMask,
                            NavMeshPath& path) {
    if (ActiveData() == nullptr) {
        path.ClearCorners();
        Debug::LogError("NavMesh::CalculatePath: no active nav mesh");
        return false;
    }
    return ActiveData()->CalculatePath(sourcePosition, targetPosition, areaMask, path);
}

bool NavMesh::SamplePosition(glm::vec3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
    if (ActiveData() == nullptr) {
        // Gives the same miss result as NavMeshData::SamplePosition, so callers can read hit and
        // distance without knowing whether a mesh was active.
        hit = NavMeshHit{};
        hit.distance = std::numeric_limits<float>::infinity();
        Debug::LogError("NavMesh::SamplePosition: no active nav mesh");
        return false;
    }
    return ActiveData()->SamplePosition(sourcePosition, hit, maxDistance, areaMask);
}

bool NavMesh::RandomPoint(glm::vec3& point) {
    if (ActiveData() == nullptr) {
        Debug::LogError("NavMesh::RandomPoint: no active nav mesh");
        return false;
    }
    return ActiveData()->RandomPoint(point);
}

}  // namespace platform
