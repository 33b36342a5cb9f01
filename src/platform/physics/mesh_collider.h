// Mesh colliders: a static triangle mesh (level geometry) or, with `convex`, the convex hull of the
// mesh's vertices (the only form a moving body may use). The mesh comes from `sharedMesh` or, when
// that is empty, from a CollisionMeshSource component on the same object (a renderer's mesh), so a
// convex collider can be added at run time to an object that already shows a mesh.
#pragma once

#include <memory>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/reflect/template_ref.h"

namespace platform {

// Triangles as three vertex indices each, wound counter-clockwise seen from outside (right-handed
// outward normals), in the owning object's local frame. Treat as immutable once a collider uses it.
struct CollisionMesh {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;

    // False (and an error naming what is wrong) for a mesh without triangles or with bad indices.
    bool Validate() const;
};

// Implemented by components that own a mesh a MeshCollider on their object may use.
class CollisionMeshSource {
public:
    virtual ~CollisionMeshSource() = default;
    virtual std::shared_ptr<CollisionMesh> collisionMesh() const = 0;
};

class MeshCollider final : public Collider {
public:
    AssetRef<CollisionMesh> sharedMesh;
    bool convex = false;

    ShapeDescription Describe() const override;
    // sharedMesh, else the mesh of a CollisionMeshSource on this object, else null.
    std::shared_ptr<CollisionMesh> ResolveMesh() const;
};

}  // namespace platform
