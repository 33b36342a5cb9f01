/*
 * Checks the generated triangle lists shape by shape: whole triangles, none degenerate, faces
 * turned outwards, the expected extents, and a trim value that tells main faces from secondary
 * ones. One vector is passed to successive calls without being cleared, so BuildShapeMesh has to
 * replace its contents, not append to them.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/mesh_builder.h"

using namespace platform;

namespace {

Vector3 At(const MeshVertex& v) {
    return {v.x, v.y, v.z};
}

// Every shape is convex, so a face wound outwards has a normal pointing away from an inside point
// (the ramp's slope passes through the origin, so it is checked from a point under the slope).
TEST(MeshBuilderTest, ShapesFillTheUnitCubeWoundOutwards) {
    const MeshShape shapes[] = {MeshShape::Box,   MeshShape::Cylinder, MeshShape::Ramp,
                                MeshShape::Wheel, MeshShape::Plane,    MeshShape::Sphere};
    std::vector<MeshVertex> mesh;
    for (MeshShape shape : shapes) {
        BuildShapeMesh(shape, 8, mesh);
        ASSERT_FALSE(mesh.empty());
        ASSERT_EQ(mesh.size() % 3, 0u);
        const Vector3 inside = shape == MeshShape::Ramp ? Vector3(0, -0.25f, 0.25f) : Vector3(0);
        // The bounds start inside out, so the first vertex sets both of them.
        Vector3 low(1e9f), high(-1e9f);
        for (std::size_t i = 0; i < mesh.size(); i += 3) {
            Vector3 a = At(mesh[i]), b = At(mesh[i + 1]), c = At(mesh[i + 2]);
            Vector3 normal = glm::cross(b - a, c - a);
            Vector3 centroid = (a + b + c) / 3.0f;
            // The cross product is twice the triangle's area in length, so a value near zero means
            // that corners coincide or lie on one line.
            ASSERT_GT(glm::length(normal), 1e-6f)
                << "degenerate triangle in shape " << static_cast<int>(shape);
            // A flat plane has no inside: its centroids lie in the same plane as the reference
            // point and the dot product would be zero, so only the upward direction is tested.
            if (shape == MeshShape::Plane)
                EXPECT_GT(normal.y, 0);
            else
                EXPECT_GT(glm::dot(normal, centroid - inside), 0)
                    << "shape " << static_cast<int>(shape) << " triangle " << i / 3;
            for (const Vector3& p : {a, b, c}) {
                low = glm::min(low, p);
                high = glm::max(high, p);
            }
        }
        float expectedLowY = shape == MeshShape::Plane ? 0.0f : -0.5f;
        EXPECT_NEAR(low.y, expectedLowY, 1e-4f) << static_cast<int>(shape);
        EXPECT_NEAR(high.x, 0.5f, 1e-4f) << static_cast<int>(shape);
        EXPECT_NEAR(low.z, -0.5f, 0.05f) << static_cast<int>(shape);
    }
}

TEST(MeshBuilderTest, TrimMarksTheSecondaryFaces) {
    std::vector<MeshVertex> mesh;
    BuildShapeMesh(MeshShape::Box, 0, mesh);
    // A vertex counts as top only if its whole triangle is at the top, because side faces touch
    // the top edge too. i - i % 3 finds the triangle's first vertex: for i = 7 it is 6.
    for (std::size_t i = 0; i < mesh.size(); ++i)
        EXPECT_EQ(mesh[i].trim, mesh[i].y > 0.49f && mesh[i - i % 3].y > 0.49f &&
                                        mesh[i - i % 3 + 1].y > 0.49f && mesh[i - i % 3 + 2].y > 0.49f
                                    ? 0.0f
                                    : 1.0f);
    // A wheel's tread takes the colour, its hubs (facing along the axle) the trim.
    BuildShapeMesh(MeshShape::Wheel, 12, mesh);
    for (std::size_t i = 0; i < mesh.size(); i += 3) {
        // The axle runs along x, so a hub triangle has one x for all its corners, while a tread
        // triangle spans the wheel's width.
        bool hub = std::abs(mesh[i].x - mesh[i + 1].x) < 1e-5f && std::abs(mesh[i].x - mesh[i + 2].x) < 1e-5f;
        EXPECT_EQ(mesh[i].trim, hub ? 1.0f : 0.0f);
    }
}

}  // namespace
