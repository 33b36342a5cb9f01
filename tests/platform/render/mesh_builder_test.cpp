/*
 * Tests the triangle lists made for the unit shapes and for model parts in their own sizes. Each
 * mesh is walked three vertices at a time; the cross product of two edges gives the side a face
 * looks to, which is compared with a direction known to lead outwards. Running low and high
 * corners check the extents, and the trim and alpha of the vertices show which paint a face takes.
 * The two helpers measure from the x axis, which is the wheel's axle.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/mesh_builder.h"
#include "platform/render/shape_model.h"

using namespace platform;

namespace {

Vector3 At(const MeshVertex& v) {
    return {v.x, v.y, v.z};
}

float AxleDistance(const Vector3& p) {
    return std::hypot(p.y, p.z);
}

// A wheel's rim sits a little into the tyre: the wall down to it lies on one radius.
bool OnRimWall(const Vector3& a, const Vector3& b, const Vector3& c) {
    const float r = AxleDistance(a);
    // The limit of 0.45 leaves out the tread, which lies at about 0.5. The last clause leaves out
    // triangles lying flat in one x plane, since those face along the axle.
    return r < 0.45f && std::abs(AxleDistance(b) - r) < 1e-4f && std::abs(AxleDistance(c) - r) < 1e-4f &&
           !(std::abs(a.x - b.x) < 1e-5f && std::abs(a.x - c.x) < 1e-5f);
}

// Every shape but the wheel's set-in rim is convex, so a face wound outwards has a normal pointing away from
// an inside point (the ramp's slope passes through the origin, so it is checked from a point under the
// slope).
TEST(MeshBuilderTest, ShapesFillTheUnitCubeWoundOutwards) {
    const MeshShape shapes[] = {MeshShape::Box,   MeshShape::Cylinder, MeshShape::Ramp,
                                MeshShape::Wheel, MeshShape::Plane,    MeshShape::Sphere};
    std::vector<MeshVertex> mesh;
    for (MeshShape shape : shapes) {
        // The vector is reused, so the builder must replace what it holds: vertices left from the
        // wheel would pull the plane's lowest y down to -0.5.
        BuildShapeMesh(shape, 8, mesh);
        ASSERT_FALSE(mesh.empty());
        ASSERT_EQ(mesh.size() % 3, 0u);
        const Vector3 inside = shape == MeshShape::Ramp ? Vector3(0, -0.25f, 0.25f) : Vector3(0);
        Vector3 low(1e9f), high(-1e9f);
        for (std::size_t i = 0; i < mesh.size(); i += 3) {
            Vector3 a = At(mesh[i]), b = At(mesh[i + 1]), c = At(mesh[i + 2]);
            // The order of the corners decides the sign of this normal, and its length is twice
            // the triangle's area, so a length near zero means a collapsed triangle.
            Vector3 normal = glm::cross(b - a, c - a);
            Vector3 centroid = (a + b + c) / 3.0f;
            ASSERT_GT(glm::length(normal), 1e-6f)
                << "degenerate triangle in shape " << static_cast<int>(shape);
            // The plane contains the inside point, so the dot product used for the solid shapes
            // would be zero here. It has to face up instead.
            if (shape == MeshShape::Plane)
                EXPECT_GT(normal.y, 0);
            else if (shape == MeshShape::Wheel && OnRimWall(a, b, c))
                EXPECT_LT(glm::dot(normal, Vector3(0, centroid.y, centroid.z)), 0)
                    << "the rim's wall faces the axle";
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
        // The looser tolerance also accepts a round shape with no vertex exactly on the z axis:
        // with eight sides, half a step off, it would reach 0.5 * cos(22.5°), about 0.462.
        EXPECT_NEAR(low.z, -0.5f, 0.05f) << static_cast<int>(shape);
    }
}

TEST(MeshBuilderTest, TrimMarksTheSecondaryFaces) {
    std::vector<MeshVertex> mesh;
    BuildShapeMesh(MeshShape::Box, 0, mesh);
    // The index i - i % 3 is the first vertex of the triangle that holds i: for 7 it is 6. All
    // three corners must be at the top, because side faces also have corners there and still count
    // as trim.
    for (std::size_t i = 0; i < mesh.size(); ++i)
        EXPECT_EQ(mesh[i].trim, mesh[i].y > 0.49f && mesh[i - i % 3].y > 0.49f &&
                                        mesh[i - i % 3 + 1].y > 0.49f && mesh[i - i % 3 + 2].y > 0.49f
                                    ? 0.0f
                                    : 1.0f);
    // A wheel's tread and sidewalls take the colour (the tyre); the rims, set into the sidewalls
    // and facing along the axle, the trim.
    BuildShapeMesh(MeshShape::Wheel, 12, mesh);
    int rims = 0;
    for (std::size_t i = 0; i < mesh.size(); i += 3) {
        const Vector3 a = At(mesh[i]), b = At(mesh[i + 1]), c = At(mesh[i + 2]);
        const bool facingAlongAxle = std::abs(a.x - b.x) < 1e-5f && std::abs(a.x - c.x) < 1e-5f;
        // The sidewalls also face along the axle, so depth and radius tell the rim apart: it lies
        // inside |x| = 0.49 and stays within 0.34 of the axle.
        const bool rim = facingAlongAxle && std::abs(a.x) < 0.49f &&
                         std::max({AxleDistance(a), AxleDistance(b), AxleDistance(c)}) < 0.34f;
        rims += rim;
        EXPECT_EQ(mesh[i].trim, rim ? 1.0f : 0.0f) << "triangle " << i / 3;
    }
    // One triangle per segment on each of the two sides, 24 in all.
    EXPECT_EQ(rims, 2 * 12);
}

// Model parts in their own metres: each face turned away from the solid, and coloured by its
// paint (the renderer's colour, its trim, or the part's own colour).
TEST(MeshBuilderTest, ModelPartsAreWoundOutwardsInTheirPaint) {
    // A body with bevelled edges whose top is narrower than its base and shifted along z. Its kind
    // and paint stay at their defaults.
    ShapePart block;
    block.size = {1.6f, 0.5f, 3.2f};
    block.center = {0, 0.3f, 0.1f};
    block.bevel = 0.15f;
    block.top = {0.8f, 0.6f};
    block.topShift = -0.3f;
    ShapePart lamp;
    lamp.kind = ShapePartKind::Cylinder;
    lamp.axis = ShapeAxis::Z;
    lamp.size = {0.3f, 0.3f, 0.1f};
    lamp.center = {0.5f, 0.3f, 1.7f};
    lamp.paint = ShapePaint::Own;
    lamp.color = {1, 0.9f, 0.5f, 1};
    ShapePart arch;
    arch.kind = ShapePartKind::Arch;
    arch.center = {0.9f, 0, -1.3f};
    arch.size = {0.4f, 1, 1};
    arch.radius = 0.5f;
    arch.thickness = 0.1f;
    arch.paint = ShapePaint::Trim;
    std::vector<MeshVertex> mesh;
    for (const ShapePart& part : {block, lamp, arch}) {
        SCOPED_TRACE(static_cast<int>(part.kind));
        // Each part is built as a model of its own, so the bounds and paint checks below see no
        // other part's vertices.
        BuildModelMesh(ShapeModel{{part}}, mesh);
        ASSERT_FALSE(mesh.empty());
        Vector3 low(1e9f), high(-1e9f);
        for (std::size_t i = 0; i < mesh.size(); i += 3) {
            const Vector3 a = At(mesh[i]), b = At(mesh[i + 1]), c = At(mesh[i + 2]);
            const Vector3 normal = glm::cross(b - a, c - a);
            // A collapsed triangle has no usable direction. Skipping it here also leaves it out of
            // the bounds and paint checks.
            if (glm::length(normal) < 1e-7f) continue;
            const Vector3 centroid = (a + b + c) / 3.0f;
            if (part.kind == ShapePartKind::Arch) {
                // The outer skin faces away from the axle, the inner one towards it, the sides out.
                auto radius = [&](const Vector3& p) {
                    return std::hypot(p.y - part.center.y, p.z - part.center.z);
                };
                // The arch curves around an axis along x, so the outward direction has no x
                // component.
                const Vector3 radial(0, centroid.y - part.center.y, centroid.z - part.center.z);
                const float outer = part.radius + part.thickness;
                // All three corners must share the radius, 0.6 outside and 0.5 inside for this
                // arch. A triangle that fits neither skin nor a flat side gets no winding check.
                const bool onOuter = std::abs(radius(a) - outer) < 1e-4f &&
                                     std::abs(radius(b) - outer) < 1e-4f &&
                                     std::abs(radius(c) - outer) < 1e-4f;
                const bool onInner = std::abs(radius(a) - part.radius) < 1e-4f &&
                                     std::abs(radius(b) - part.radius) < 1e-4f &&
                                     std::abs(radius(c) - part.radius) < 1e-4f;
                const bool onSide = std::abs(a.x - b.x) < 1e-5f && std::abs(a.x - c.x) < 1e-5f;
                if (onOuter) {
                    EXPECT_GT(glm::dot(normal, radial), 0) << "triangle " << i / 3;
                }
                if (onInner) {
                    EXPECT_LT(glm::dot(normal, radial), 0) << "triangle " << i / 3;
                }
                if (onSide) {
                    // The product is positive when the face looks away from the middle: on the
                    // side at x = 1.1, with the centre at 0.9, the normal must point to +x.
                    EXPECT_GT(normal.x * (a.x - part.center.x), 0) << "triangle " << i / 3;
                }
            } else {
                // Halfway up, the body has moved by half the shift of its top. For the block that
                // is -0.15, so the point lies at z = 0.1 - 0.15 = -0.05.
                const Vector3 inside = part.center + Vector3(0, 0, part.topShift * 0.5f);
                EXPECT_GT(glm::dot(normal, centroid - inside), 0) << "triangle " << i / 3;
            }
            for (const Vector3& p : {a, b, c}) {
                low = glm::min(low, p);
                high = glm::max(high, p);
            }
            // Trim and alpha together tell the paint: trim 1 is the trim colour, alpha 1 the
            // part's own colour, and both 0 the renderer's colour.
            EXPECT_EQ(mesh[i].trim, part.paint == ShapePaint::Trim ? 1.0f : 0.0f);
            EXPECT_EQ(mesh[i].a, part.paint == ShapePaint::Own ? 1.0f : 0.0f);
            if (part.paint == ShapePaint::Own) {
                EXPECT_EQ(mesh[i].g, part.color.g);
            }
        }
        if (part.kind != ShapePartKind::Arch) {
            const Vector3 half = part.size * 0.5f;
            // For the block the height runs from 0.3 - 0.25 = 0.05 up to 0.55.
            EXPECT_NEAR(low.y, part.center.y - half.y, 1e-4f);
            EXPECT_NEAR(high.y, part.center.y + half.y, 1e-4f);
            // A narrower top narrows the sides above the bottom bevel too.
            EXPECT_LE(high.x, part.center.x + half.x + 1e-4f);
            // The block's half width is 0.8 and its top factor 0.8, so its widest point must lie
            // between 0.64 and 0.8.
            EXPECT_GE(high.x, part.center.x + half.x * part.top.x);
        } else {
            // The crown of the arch is at 0 + 0.5 + 0.1 = 0.6.
            EXPECT_NEAR(high.y, part.center.y + part.radius + part.thickness, 1e-4f);
        }
    }
}

}  // namespace
