// The convex hull of a MeshRenderer's procedural shape as a collision mesh, for giving a shown
// piece a convex collider at run time (a prop falling apart). Round shapes use the renderer's
// segment count; the plane gets a thin slab so it has volume. Object space, like the renderer.
#pragma once

#include <memory>

namespace platform {

class MeshRenderer;
struct CollisionMesh;

std::shared_ptr<CollisionMesh> ShapeHull(const MeshRenderer& renderer);

}  // namespace platform
