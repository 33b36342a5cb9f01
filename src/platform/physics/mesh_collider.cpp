/*
 * Checks collision meshes and decides which mesh a MeshCollider stands for. Describe reports
 * sharedMesh alone, while ResolveMesh also falls back on a CollisionMeshSource, so code that needs
 * the real geometry calls ResolveMesh, tests for null and then runs Validate.
 */
#include "platform/physics/mesh_collider.h"

#include <cmath>

#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"

namespace platform {

// Stops at the first fault. An empty vertex list needs no test of its own, since the first index
// is then already out of range.
bool CollisionMesh::Validate() const {
    if (triangles.empty() || triangles.size() % 3 != 0) {
        Debug::LogError("CollisionMesh needs triangles as whole index triples, got " +
                        std::to_string(triangles.size()) + " indices");
        return false;
    }
    for (const int index : triangles) {
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) {
            Debug::LogError("CollisionMesh index " + std::to_string(index) + " is outside its " +
                            std::to_string(vertices.size()) + " vertices");
            return false;
        }
    }
    // Covers vertices no triangle uses too, because hulls and bounds are taken over the whole
    // list.
    for (const Vector3& vertex : vertices) {
        if (!std::isfinite(vertex.x) || !std::isfinite(vertex.y) || !std::isfinite(vertex.z)) {
            Debug::LogError("CollisionMesh has a non-finite vertex");
            return false;
        }
    }
    return true;
}

ShapeDescription MeshCollider::Describe() const {
    ShapeDescription description;
    description.kind = convex ? ShapeDescription::Kind::ConvexMesh : ShapeDescription::Kind::TriangleMesh;
    // A borrowed pointer: the description does not keep the mesh alive.
    description.mesh = sharedMesh.get();
    return description;
}

std::shared_ptr<CollisionMesh> MeshCollider::ResolveMesh() const {
    if (sharedMesh) return sharedMesh.shared();
    // The source may itself return null, so finding one does not guarantee a mesh.
    if (const auto* source = GetComponent<CollisionMeshSource>()) return source->collisionMesh();
    return nullptr;
}

}  // namespace platform

VANTOR_REGISTER_RECORD(platform::CollisionMesh) {
    type.Field("vertices", &platform::CollisionMesh::vertices);
    type.Field("triangles", &platform::CollisionMesh::triangles);
}

VANTOR_REGISTER_COMPONENT(platform::MeshCollider) {
    type.Base<platform::Collider>();
    type.Field("sharedMesh", &platform::MeshCollider::sharedMesh);
    type.Field("convex", &platform::MeshCollider::convex);
}
