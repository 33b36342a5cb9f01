// NavMeshSurface: bakes the scene's navigation mesh from its static colliders and makes it the
// active mesh (NavMesh::SetActive). Put it on a level's root: at Start (after every object of the
// level exists) it gathers the enabled, non-trigger colliders that have no body: those on the
// walkable layers (default "Map" and "Ramps") become ground triangles (boxes as boxes, mesh
// colliders as their triangles, other shapes as their bounding boxes), those on the obstacle layers
// (default "Default") become non-walkable boxes. It owns the baked mesh; disabling or destroying it
// clears the active mesh if it was this one.
//
// A level names its mesh baked ahead of time in `bakedFile` (a resource path beside the level,
// written by `vantor bake-nav`). At Start the surface still gathers its colliders, to hash them,
// and loads the file when it was baked for this object's name from the same geometry and settings;
// otherwise it logs a warning naming the file and what is wrong with it and bakes at load.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/nav/nav_mesh.h"
#include "platform/object/component.h"

namespace platform {

class Scene;
class GameObject;

enum class NavCollectObjects { All = 0, Children = 1 };

class NavMeshSurface final : public Component {
public:
    std::vector<std::string> walkableLayers{"Map", "Ramps"};
    std::vector<std::string> obstacleLayers{"Default"};
    // The whole scene, or this object and its descendants only.
    NavCollectObjects collectObjects = NavCollectObjects::All;
    // A settings asset of NavMeshBuildSettings fields; missing fields keep the car-sized defaults.
    std::string settings = "settings/navmesh";
    bool buildOnStart = true;
    // Resource path of the mesh baked ahead of time ("levels/island_ring.nav"); empty: always bake.
    std::string bakedFile;

    // Gathers, loads the baked file or bakes, and activates; false (the previous mesh stays
    // active) when neither gives a mesh.
    bool BuildNavMesh();
    // Gathers, bakes and writes `bakedFile` under the resource root; false and a reason on failure.
    bool BakeToFile(std::string& error);
    // Whether `bakedFile` holds the mesh of this object's current geometry; `problem` says why not.
    bool BakedFileIsCurrent(std::string& problem);
    // The last BuildNavMesh took its mesh from `bakedFile`.
    bool loadedFromFile() const { return _loadedFromFile; }
    // The baked mesh, or null before a successful bake.
    const NavMeshData* data() const { return _data && _data->IsBuilt() ? _data.get() : nullptr; }

    // The build input from the static colliders under root (or the whole scene when root is null).
    static void GatherBuildInput(Scene& scene, const GameObject* root, int walkableMask, int obstacleMask,
                                 NavMeshBuildInput& input);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Gathered;
    Gathered Gather();
    bool LoadBaked(const Gathered& gathered);
    void Activate(std::unique_ptr<NavMeshData> data);

    std::unique_ptr<NavMeshData> _data;
    bool _loadedFromFile = false;
};

}  // namespace platform
