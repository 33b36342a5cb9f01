#include "platform/render/shape_hull.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/mesh_collider.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"

namespace platform {

namespace {

// Rings of `segments` points around an axis; each ring is (axial offset, radius a, radius b).
void AddRing(CollisionMesh& mesh, int segments, int axis, float offset, float radiusA, float radiusB) {
    // The angle stops one step short of the full turn, so the first point is not repeated. Axis 0
    // lays the ring around X; other values lay it around Y.
    for (int i = 0; i < segments; ++i) {
        const float angle = 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(segments);
        const float a = std::cos(angle) * radiusA;
        const float b = std::sin(angle) * radiusB;
        if (axis == 0)
            mesh.vertices.emplace_back(offset, a, b);
        else
            mesh.vertices.emplace_back(a, offset, b);
    }
}

// Eight corners, one unit wide in X and Z; height sets only the Y extent.
void AddBox(CollisionMesh& mesh, float height) {
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f * height, 0.5f * height})
            for (float z : {-0.5f, 0.5f}) mesh.vertices.emplace_back(x, y, z);
}

void AddRamp(CollisionMesh& mesh) {
    // The slope rises from the -Z edge (height 0) to the +Z edge.
    for (float x : {-0.5f, 0.5f}) {
        // Three points per side make a wedge of six; the low edge has no upper corner.
        mesh.vertices.emplace_back(x, -0.5f, -0.5f);
        mesh.vertices.emplace_back(x, -0.5f, 0.5f);
        mesh.vertices.emplace_back(x, 0.5f, 0.5f);
    }
}

// With 12 segments there are 6 bands and so 5 rings, from 30 to 150 degrees, which with the poles
// makes 62 points. The loop skips both ends, where a ring would shrink to copies of one point.
void AddSphere(CollisionMesh& mesh, int segments) {
    const int rings = std::max(3, segments / 2);
    for (int r = 1; r < rings; ++r) {
        const float polar = 3.14159265f * static_cast<float>(r) / static_cast<float>(rings);
        AddRing(mesh, segments, 1, -0.5f * std::cos(polar), 0.5f * std::sin(polar), 0.5f * std::sin(polar));
    }
    mesh.vertices.emplace_back(0, 0.5f, 0);
    mesh.vertices.emplace_back(0, -0.5f, 0);
}

// Every corner of the model's parts (a box when it has no asset).
void AddModel(CollisionMesh& mesh, const MeshRenderer& renderer) {
    if (!renderer.model) {
        AddBox(mesh, 1);
        return;
    }
    std::vector<MeshVertex> vertices;
    BuildModelMesh(*renderer.model, vertices);
    for (const MeshVertex& vertex : vertices) mesh.vertices.emplace_back(vertex.x, vertex.y, vertex.z);
}

}  // namespace

std::shared_ptr<CollisionMesh> ShapeHull(const MeshRenderer& renderer) {
    auto mesh = std::make_shared<CollisionMesh>();
    const int segments = std::max(3, renderer.EffectiveSegments());
    switch (renderer.shape) {
        case MeshShape::Box:
            AddBox(*mesh, 1);
            break;
        case MeshShape::Plane:
            AddBox(*mesh, 0.02f);
            break;
        case MeshShape::Ramp:
            AddRamp(*mesh);
            break;
        case MeshShape::Cylinder:
            AddRing(*mesh, segments, 1, -0.5f, 0.5f, 0.5f);
            AddRing(*mesh, segments, 1, 0.5f, 0.5f, 0.5f);
            break;
        case MeshShape::Wheel:
            AddRing(*mesh, segments, 0, -0.5f, 0.5f, 0.5f);
            AddRing(*mesh, segments, 0, 0.5f, 0.5f, 0.5f);
            break;
        case MeshShape::Sphere:
            AddSphere(*mesh, segments);
            break;
        case MeshShape::Model:
            AddModel(*mesh, renderer);
            break;
    }
    // From the unit shape to the renderer's box.
    for (Vector3& vertex : mesh->vertices) vertex = renderer.center + vertex * renderer.size;
    // A convex collider reads only the points; the fan keeps the mesh valid for every reader.
    for (int i = 1; i + 1 < static_cast<int>(mesh->vertices.size()); ++i) {
        mesh->triangles.push_back(0);
        mesh->triangles.push_back(i);
        mesh->triangles.push_back(i + 1);
    }
    return mesh;
}

}  // namespace platform
