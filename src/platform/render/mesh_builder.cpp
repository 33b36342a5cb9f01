/*
 * Turns a shape and a segment count into an unindexed triangle list. BuildShapeMesh empties the
 * caller's vector, wraps it in a Builder and hands that to one shape function, whose triangles go
 * straight into the vector. The order of the corners decides which side of a face is the outside,
 * so any edit to a corner list has to keep its turning direction.
 */
#include "platform/render/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979f;

struct Builder {
    std::vector<MeshVertex>& out;

    // The three vertices share one trim weight, so a triangle never blends between the two
    // colours.
    void Triangle(Vector3 a, Vector3 b, Vector3 c, float trim) {
        for (const Vector3& p : {a, b, c}) out.push_back({p.x, p.y, p.z, trim});
    }
    // Corners counter-clockwise seen from outside.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, float trim) {
        // The split runs along the a-c diagonal, and both halves keep the quad's turning
        // direction.
        Triangle(a, b, c, trim);
        Triangle(a, c, d, trim);
    }
};

void Box(Builder& b) {
    const float h = 0.5f;
    b.Quad({-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, 0);      // top
    b.Quad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, 1);  // bottom
    b.Quad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, 1);      // +Z
    b.Quad({h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, 1);  // -Z
    b.Quad({h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, 1);      // +X
    b.Quad({-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, 1);  // -X
}

void Ramp(Builder& b) {
    const float h = 0.5f;
    b.Quad({-h, -h, -h}, {-h, h, h}, {h, h, h}, {h, -h, -h}, 0);    // slope
    b.Quad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, 1);  // bottom
    b.Quad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, 1);      // back (+Z)
    b.Triangle({h, -h, -h}, {h, h, h}, {h, -h, h}, 1);              // +X side
    b.Triangle({-h, -h, -h}, {-h, -h, h}, {-h, h, h}, 1);           // -X side
}

// Axis along Y; the side and the caps take the given trims.
void Cylinder(Builder& b, int segments, float sideTrim, float topTrim, float bottomTrim) {
    const float h = 0.5f;
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        // This is the same expression that gives a0 for the next side, so neighbouring sides meet
        // at identical vertices without a crack.
        float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        // The negated sine makes growing angles run counter-clockwise seen from above: with 4
        // segments the first side goes from (0.5, 0, 0) to (0, 0, -0.5). Without the minus sign
        // the side and the caps would face inwards.
        Vector3 p0{0.5f * std::cos(a0), 0, -0.5f * std::sin(a0)};
        Vector3 p1{0.5f * std::cos(a1), 0, -0.5f * std::sin(a1)};
        Vector3 up{0, h, 0};
        b.Quad(p0 - up, p1 - up, p1 + up, p0 + up, sideTrim);
        b.Triangle(up, p0 + up, p1 + up, topTrim);
        b.Triangle(-up, p1 - up, p0 - up, bottomTrim);
    }
}

void Sphere(Builder& b, int segments) {
    // Half as many rings as sides keeps the facets roughly square: 12 segments give 6 rings. 3
    // segments would give a single ring, so the count is raised to 2.
    const int rings = std::max(2, segments / 2);
    auto point = [&](int ring, int side) {
        float polar = kPi * static_cast<float>(ring) / static_cast<float>(rings);
        float azimuth = 2 * kPi * static_cast<float>(side) / static_cast<float>(segments);
        return Vector3{0.5f * std::sin(polar) * std::cos(azimuth), 0.5f * std::cos(polar),
                       -0.5f * std::sin(polar) * std::sin(azimuth)};
    };
    for (int ring = 0; ring < rings; ++ring) {
        // With an odd ring count the ring across the equator counts as upper: of 5 rings, 0 to 2
        // get trim 0.
        float trim = ring * 2 < rings ? 0.0f : 1.0f;
        for (int side = 0; side < segments; ++side) {
            Vector3 a = point(ring, side), b2 = point(ring + 1, side);
            Vector3 c = point(ring + 1, side + 1), d = point(ring, side + 1);
            // At a pole two corners of the quad coincide, so the first and last rings emit one
            // triangle per side instead of a degenerate second one. 12 segments with 6 rings make
            // 120 triangles.
            if (ring > 0) b.Triangle(a, b2, d, trim);
            if (ring < rings - 1) b.Triangle(d, b2, c, trim);
        }
    }
}

}  // namespace

void BuildShapeMesh(MeshShape shape, int segments, std::vector<MeshVertex>& out) {
    out.clear();
    Builder b{out};
    // EffectiveSegments gives 0 for shapes without round sides; three is the fewest sides that
    // enclose a volume.
    segments = std::max(3, segments);
    switch (shape) {
        case MeshShape::Box:
            Box(b);
            break;
        case MeshShape::Ramp:
            Ramp(b);
            break;
        case MeshShape::Cylinder:
            Cylinder(b, segments, 1, 0, 1);
            break;
        case MeshShape::Wheel:
            Cylinder(b, segments, 0, 1, 1);
            // Turn the axle from Y onto X (a quarter turn about Z keeps the winding).
            for (MeshVertex& v : out) {
                // The old x is saved because the next line overwrites it. The cap at y = 0.5 lands
                // at x = 0.5, and a tread point at x = 0.5 lands at y = -0.5.
                float x = v.x;
                v.x = v.y;
                v.y = -x;
            }
            break;
        case MeshShape::Plane:
            // A single face wound towards +Y; there is no underside.
            b.Quad({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, 0);
            break;
        case MeshShape::Sphere:
            Sphere(b, segments);
            break;
    }
}

}  // namespace platform
