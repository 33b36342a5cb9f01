/*
 * Turns the static colliders of a scene, or of one object's subtree, into a nav mesh and makes it
 * the active one. BuildNavMesh gathers geometry and settings, hashes them and tries the baked file
 * against that hash; if the file is missing or does not fit, it bakes anew. Activate then takes
 * ownership and hands NavMesh a raw pointer, which OnDisable has to withdraw. BakeToFile and
 * BakedFileIsCurrent go through the same Gather, so the hashes they write and compare match what a
 * load computes.
 */
#include "platform/physics/nav_mesh_surface.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/log/debug.h"
#include "platform/nav/nav_mesh_file.h"
#include "platform/object/game_object.h"
#include "platform/object/layers.h"
#include "platform/object/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/wheel_collider.h"
#include "platform/reflect/registry.h"
#include "platform/resources/resources.h"

namespace platform {
namespace {

// Layers 2 and 5 give 4 | 32 = 36. Unknown names are dropped without a message here, and a list
// with no known name gives 0, which matches no collider.
int MaskOf(const std::vector<std::string>& names) {
    int mask = 0;
    for (const std::string& name : names) {
        const int layer = LayerMask::NameToLayer(name);
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

struct OrientedBox {
    Vector3 centre{0.0f};
    Vector3 halfExtents{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// The collider's shape, or for round shapes and meshes their bounds, as a box in world space.
OrientedBox BoundingBox(const Collider& collider, const ShapeDescription& shape, const CollisionMesh* mesh) {
    const Transform& transform = collider.transform();
    const Vector3 scale = transform.lossyScale();
    OrientedBox box;
    box.rotation = transform.rotation();
    Vector3 localCentre = shape.center;
    switch (shape.kind) {
        case ShapeDescription::Kind::Box:
            // The absolute value keeps extents positive under mirroring: size (2, 1, 4) with scale
            // (-1, 2, 1) gives (1, 1, 2).
            box.halfExtents = glm::abs(shape.size * scale) * 0.5f;
            break;
        case ShapeDescription::Kind::Sphere:
            box.halfExtents = Vector3(std::abs(shape.radius) * std::max({scale.x, scale.y, scale.z}));
            break;
        case ShapeDescription::Kind::Capsule: {
            // Clamped because the value indexes the vectors below and comes unchecked from the
            // component.
            const int axis = std::clamp(shape.direction, 0, 2);
            // The radius follows the larger scale of the two axes across the capsule; for axis 1
            // (Y) those are 2 (Z) and 0 (X).
            const float radius =
                std::abs(shape.radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            box.halfExtents = Vector3(radius);
            // Never shorter than the caps: at scale 1 and radius 0.5, height 2 gives 1.0, but
            // height 0.6 gives 0.5, a plain sphere.
            box.halfExtents[axis] = std::max(std::abs(shape.height) * 0.5f * scale[axis], radius);
            break;
        }
        case ShapeDescription::Kind::ConvexMesh:
        case ShapeDescription::Kind::TriangleMesh: {
            // Guards front() on an empty list; the box then stays a point with zero extents.
            if (!mesh || mesh->vertices.empty()) break;
            Vector3 low = mesh->vertices.front(), high = low;
            for (const Vector3& vertex : mesh->vertices) {
                low = glm::min(low, vertex);
                high = glm::max(high, vertex);
            }
            localCentre = (low + high) * 0.5f;
            box.halfExtents = (high - low) * 0.5f * scale;
            break;
        }
        case ShapeDescription::Kind::None:
            break;
    }
    // TransformPoint applies the scale itself, so the centre must still be unscaled here, unlike
    // the half extents.
    box.centre = transform.TransformPoint(localCentre);
    return box;
}

void AppendTriangles(const Transform& transform, const CollisionMesh& mesh, NavMeshBuildInput& input) {
    // Mesh indices count from their own first vertex, so they are shifted past those already
    // gathered: after 8 vertices, index 2 becomes 10.
    const int base = static_cast<int>(input.vertices.size());
    for (const Vector3& vertex : mesh.vertices) input.vertices.push_back(transform.TransformPoint(vertex));
    // A mirroring transform turns the winding over.
    const bool mirrored = glm::determinant(glm::mat3(transform.localToWorldMatrix())) < 0.0f;
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        const int a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
        input.indices.insert(input.indices.end(),
                             {base + a, base + (mirrored ? c : b), base + (mirrored ? b : c)});
    }
}

// An empty path quietly means the default agent, while a path to a missing resource warns first.
// JSON that does not load also ends in the defaults.
NavMeshBuildSettings LoadSettings(const std::string& path) {
    if (path.empty()) return {};
    if (!Resources::Exists(path + ".json")) {
        Debug::LogWarning("NavMeshSurface: no settings '" + path + "'; using the default agent");
        return {};
    }
    const nlohmann::json* json = Resources::LoadJson(path);
    return json ? NavMeshBuildSettings::FromJson(*json) : NavMeshBuildSettings{};
}

}  // namespace

// A null root means the whole scene. Each accepted collider becomes triangles, a walkable box or
// an obstacle box, and a layer in both masks counts as walkable.
void NavMeshSurface::GatherBuildInput(Scene& scene, const GameObject* root, int walkableMask,
                                      int obstacleMask, NavMeshBuildInput& input) {
    std::vector<Collider*> colliders;
    if (root)
        root->GetComponentsInChildren<Collider>(colliders);
    else
        scene.FindObjectsOfType<Collider>(colliders);
    for (const Collider* collider : colliders) {
        // Leaves out whatever is no fixed ground: inactive colliders, triggers, wheels and shapes
        // carried by a rigid body.
        if (!collider->isActiveAndEnabled() || collider->isTrigger ||
            dynamic_cast<const WheelCollider*>(collider) || collider->attachedRigidbody()) {
            continue;
        }
        const int bit = 1 << std::clamp(collider->gameObject().layer, 0, 31);
        const bool walkable = (walkableMask & bit) != 0;
        const bool obstacle = (obstacleMask & bit) != 0;
        if (!walkable && !obstacle) continue;
        const ShapeDescription shape = collider->Describe();
        std::shared_ptr<CollisionMesh> mesh;
        if (const auto* meshCollider = dynamic_cast<const MeshCollider*>(collider)) {
            mesh = meshCollider->ResolveMesh();
            // Validation has to precede the steps below, which use the mesh's indices and vertices
            // without checks.
            if (!mesh || !mesh->Validate()) continue;
        }
        // Only walkable meshes keep their real surface. An obstacle mesh is reduced to its
        // bounding box, so an arch also blocks its opening.
        if (walkable && mesh) {
            AppendTriangles(collider->transform(), *mesh, input);
            continue;
        }
        const OrientedBox box = BoundingBox(*collider, shape, mesh.get());
        if (walkable)
            input.AddBox(box.centre, box.halfExtents, box.rotation);
        else
            input.obstacles.push_back({box.centre, box.halfExtents, box.rotation});
    }
}

struct NavMeshSurface::Gathered {
    NavMeshBuildInput input;
    NavMeshBuildSettings settings;
    std::uint64_t hash = 0;
};

NavMeshSurface::Gathered NavMeshSurface::Gather() {
    Gathered gathered;
    GatherBuildInput(gameObject().scene(),
                     collectObjects == NavCollectObjects::Children ? &gameObject() : nullptr,
                     MaskOf(walkableLayers), MaskOf(obstacleLayers), gathered.input);
    gathered.settings = LoadSettings(settings);
    // The settings go into the hash as well, so a change of agent can outdate a baked file
    // although no collider moved.
    gathered.hash = GeometryHash(gathered.input, gathered.settings);
    return gathered;
}

// The assignment destroys the previous data, so an enabled surface must publish the new pointer
// right after it. A disabled one only stores the data, and OnEnable publishes it later.
void NavMeshSurface::Activate(std::unique_ptr<NavMeshData> data) {
    _data = std::move(data);
    if (isActiveAndEnabled()) NavMesh::SetActive(_data.get());
}

// Each failure warns and returns false before _data is touched, which lets BuildNavMesh go on to a
// fresh bake.
bool NavMeshSurface::LoadBaked(const Gathered& gathered) {
    const std::optional<std::filesystem::path> file = Resources::Resolve(bakedFile);
    if (!file) {
        Debug::LogWarning("NavMeshSurface on '" + gameObject().name + "': the baked file '" + bakedFile +
                          "' is not a resource path; baking the nav mesh at load");
        return false;
    }
    NavMeshFileContents contents;
    std::string problem;
    if (ReadNavMeshFile(*file, gameObject().name, gathered.hash, contents, problem) !=
        NavMeshFileStatus::Ok) {
        Debug::LogWarning("NavMeshSurface on '" + gameObject().name + "': " + bakedFile + " " + problem +
                          "; baking the nav mesh at load");
        return false;
    }
    auto loaded = std::make_unique<NavMeshData>();
    if (!loaded->Load(std::move(contents.tile), gathered.settings)) {
        Debug::LogWarning("NavMeshSurface on '" + gameObject().name + "': " + bakedFile +
                          " holds a tile Detour refuses; baking the nav mesh at load");
        return false;
    }
    Activate(std::move(loaded));
    return true;
}

bool NavMeshSurface::BuildNavMesh() {
    // Reset first, so the flag is true only when this very call took its mesh from the file.
    _loadedFromFile = false;
    const Gathered gathered = Gather();
    if (!bakedFile.empty() && LoadBaked(gathered)) {
        _loadedFromFile = true;
        return true;
    }
    auto baked = std::make_unique<NavMeshData>();
    // Built in a separate object: if the bake fails, the mesh from an earlier build stays in
    // place.
    if (!baked->Build(gathered.input, gathered.settings)) {
        Debug::LogError("NavMeshSurface on '" + gameObject().name + "': the bake failed");
        return false;
    }
    Activate(std::move(baked));
    return true;
}

// Repeats the whole gather and reads the file, but keeps neither result and leaves the active mesh
// alone.
bool NavMeshSurface::BakedFileIsCurrent(std::string& problem) {
    const std::optional<std::filesystem::path> file =
        bakedFile.empty() ? std::nullopt : Resources::Resolve(bakedFile);
    if (!file) {
        problem = "names no baked file resource path";
        return false;
    }
    NavMeshFileContents contents;
    return ReadNavMeshFile(*file, gameObject().name, Gather().hash, contents, problem) ==
           NavMeshFileStatus::Ok;
}

// Bakes into a local object, so writing the file changes neither _data nor the active mesh.
bool NavMeshSurface::BakeToFile(std::string& error) {
    const std::optional<std::filesystem::path> file =
        bakedFile.empty() ? std::nullopt : Resources::Resolve(bakedFile);
    if (!file) {
        error = "'" + gameObject().name + "' names no baked file resource path";
        return false;
    }
    const Gathered gathered = Gather();
    NavMeshData baked;
    if (!baked.Build(gathered.input, gathered.settings)) {
        error = "the bake of '" + gameObject().name + "' failed";
        return false;
    }
    // Stores the object name and hash beside the tile, the same two values LoadBaked passes when
    // reading.
    NavMeshFileContents contents{gameObject().name, gathered.hash, baked.TileData()};
    return WriteNavMeshFile(*file, contents, error);
}

void NavMeshSurface::Start() {
    if (buildOnStart) BuildNavMesh();
}

// Brings back a mesh kept through a disable; before the first build there is nothing to publish.
void NavMeshSurface::OnEnable() {
    if (data()) NavMesh::SetActive(_data.get());
}

// Withdraws the mesh only if it is still the active one, so disabling this surface cannot remove a
// mesh another has published since. _data is kept for the next enable.
void NavMeshSurface::OnDisable() {
    if (_data && NavMesh::Active() == _data.get()) NavMesh::SetActive(nullptr);
}

}  // namespace platform

VANTOR_REGISTER_ENUM(platform::NavCollectObjects, {"All", 0}, {"Children", 1});

// Only the inputs of a build are registered; _data and _loadedFromFile are its results and stay
// out.
VANTOR_REGISTER_COMPONENT(platform::NavMeshSurface) {
    type.Field("walkableLayers", &platform::NavMeshSurface::walkableLayers);
    type.Field("obstacleLayers", &platform::NavMeshSurface::obstacleLayers);
    type.Field("collectObjects", &platform::NavMeshSurface::collectObjects);
    type.Field("settings", &platform::NavMeshSurface::settings);
    type.Field("buildOnStart", &platform::NavMeshSurface::buildOnStart);
    type.Field("bakedFile", &platform::NavMeshSurface::bakedFile);
}
