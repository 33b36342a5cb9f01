/*
 * Generates triangle lists on the CPU, replacing the contents of the caller's vector.
 * BuildShapeMesh makes the unit shapes, mostly through Builder, which trusts the corner order it
 * is given. BuildModelMesh walks a model's parts through PartBuilder, which finds each triangle's
 * winding from a reference point behind the face; Wheel uses it too. A new face therefore needs
 * either outward winding or a well-chosen reference point, depending on the builder.
 */
#include "platform/render/mesh_builder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/shape_model.h"

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979f;

struct Builder {
    // Held by reference: triangles are appended to the caller's vector, which must outlive the
    // builder.
    std::vector<MeshVertex>& out;

    void Triangle(Vector3 a, Vector3 b, Vector3 c, float trim) {
        for (const Vector3& p : {a, b, c}) out.push_back({p.x, p.y, p.z, trim});
    }
    // Corners counter-clockwise seen from outside.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, float trim) {
        // Both halves share the a-c diagonal and keep the corner order, so they face the same way.
        Triangle(a, b, c, trim);
        Triangle(a, c, d, trim);
    }
};

// Emits one part's faces, each turned to face away from a point inside it, in the part's paint.
struct PartBuilder {
    std::vector<MeshVertex>& out;
    float trim = 0;
    // Zero alpha leaves the choice of colour to the trim weight.
    Color own{0, 0, 0, 0};

    void Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 inside) {
        // The cross product is the face normal. If it points towards `inside`, swapping b and c
        // turns it round: (0,1,0), (1,1,0), (0,1,1) gives the normal (0,-1,0), which against an
        // inside point at the origin has dot product -1, so the triangle is flipped to face up.
        if (glm::dot(glm::cross(b - a, c - a), a - inside) < 0) std::swap(b, c);
        for (const Vector3& p : {a, b, c}) out.push_back({p.x, p.y, p.z, trim, own.r, own.g, own.b, own.a});
    }
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 inside) {
        // Each half is turned on its own, so the corners may run round the outline in either
        // direction.
        Triangle(a, b, c, inside);
        Triangle(a, c, d, inside);
    }
};

// A tyre with its axle along y: the tread and the outer sidewalls take the renderer's colour;
// each side's rim, set a little into the tyre, its trim colour.
void Wheel(std::vector<MeshVertex>& out, int segments) {
    // In unit space the rim's radius is 0.33 of the tyre's 0.5, and its disc lies at y = 0.43 or
    // -0.43.
    constexpr float kRim = 0.33f, kRimDepth = 0.07f;
    PartBuilder b{out};
    const Vector3 centre{0, 0, 0};
    auto at = [&](int i, float radius, float y) {
        const float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        return Vector3{radius * std::cos(angle), y, -radius * std::sin(angle)};
    };
    // One wedge per pass: a strip of tread, then for each side the sidewall, the wall down to the
    // rim and the rim's disc.
    for (int i = 0; i < segments; ++i) {
        const int j = i + 1;
        // The previous wedge ended on the rim with trim 1, so the tread must set it back.
        b.trim = 0;
        b.Quad(at(i, 0.5f, -0.5f), at(j, 0.5f, -0.5f), at(j, 0.5f, 0.5f), at(i, 0.5f, 0.5f), centre);
        for (float side : {-1.0f, 1.0f}) {
            const float face = 0.5f * side, rim = (0.5f - kRimDepth) * side;
            b.trim = 0;
            b.Quad(at(i, kRim, face), at(j, kRim, face), at(j, 0.5f, face), at(i, 0.5f, face), centre);
            // The wall down to the rim faces the axle.
            b.Quad(at(i, kRim, face), at(j, kRim, face), at(j, kRim, rim), at(i, kRim, rim),
                   at(i, 0.45f, 0.5f * (face + rim)));
            // The disc faces outwards along y, so the wheel's centre serves again as the inside
            // point.
            b.trim = 1;
            b.Triangle(Vector3{0, rim, 0}, at(i, kRim, rim), at(j, kRim, rim), centre);
        }
    }
}

// The corner orders are what make these faces point outwards, as Builder does not correct them.
// The top has trim 0 and the other five faces trim 1.
void Box(Builder& b) {
    const float h = 0.5f;
    b.Quad({-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, 0);      // top
    b.Quad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, 1);  // bottom
    b.Quad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, 1);      // +Z
    b.Quad({h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, 1);  // -Z
    b.Quad({h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, 1);      // +X
    b.Quad({-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, 1);  // -X
}

// The slope meets the bottom along the -Z edge, so there is no front face and each side is a
// single triangle.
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
        float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        // The negated sine makes growing angles run counter-clockwise seen from above, which gives
        // the side and the top cap their outward winding.
        Vector3 p0{0.5f * std::cos(a0), 0, -0.5f * std::sin(a0)};
        Vector3 p1{0.5f * std::cos(a1), 0, -0.5f * std::sin(a1)};
        Vector3 up{0, h, 0};
        b.Quad(p0 - up, p1 - up, p1 + up, p0 + up, sideTrim);
        b.Triangle(up, p0 + up, p1 + up, topTrim);
        // p1 comes before p0 here because the same circle runs the other way when seen from below.
        b.Triangle(-up, p1 - up, p0 - up, bottomTrim);
    }
}

void Sphere(Builder& b, int segments) {
    // Twelve segments give six rings of faces from pole to pole; at least two are kept so that
    // each half has its own.
    const int rings = std::max(2, segments / 2);
    auto point = [&](int ring, int side) {
        float polar = kPi * static_cast<float>(ring) / static_cast<float>(rings);
        float azimuth = 2 * kPi * static_cast<float>(side) / static_cast<float>(segments);
        return Vector3{0.5f * std::sin(polar) * std::cos(azimuth), 0.5f * std::cos(polar),
                       -0.5f * std::sin(polar) * std::sin(azimuth)};
    };
    for (int ring = 0; ring < rings; ++ring) {
        // Ring 0 is at the top. Of six rings, 0 to 2 take trim 0 and 3 to 5 trim 1; with an odd
        // number the middle ring goes to the upper half.
        float trim = ring * 2 < rings ? 0.0f : 1.0f;
        for (int side = 0; side < segments; ++side) {
            Vector3 a = point(ring, side), b2 = point(ring + 1, side);
            Vector3 c = point(ring + 1, side + 1), d = point(ring, side + 1);
            // At the top pole a and d coincide, and at the bottom pole b2 and c do, so the
            // triangle that would have no area is left out. Twelve segments make 120 triangles.
            if (ring > 0) b.Triangle(a, b2, d, trim);
            if (ring < rings - 1) b.Triangle(d, b2, c, trim);
        }
    }
}

// A bevelled box whose top may be smaller and shifted: four rings of eight points (the corners
// cut by the bevel), from the bottom face up to the top face.
void Block(PartBuilder& b, const ShapePart& part) {
    const Vector3 half = part.size * 0.5f;
    // At most 0.45 of the smallest side, so the two middle rings cannot meet: height 1 with the
    // largest bevel puts the rings at -0.5, -0.05, 0.05 and 0.5.
    const float bevel =
        std::clamp(part.bevel, 0.0f, 0.45f * std::min({part.size.x, part.size.y, part.size.z}));
    struct Ring {
        float y, halfX, halfZ, shift, cut;
    };
    auto at = [&](float y, float inset) {
        // Runs from 0 at the bottom to 1 at the top; the lower limit avoids dividing by zero for a
        // flat block.
        const float t = (y + half.y) / std::max(part.size.y, 1e-4f);
        // The width goes linearly from the full size to the top's share: size.x 2 with top.x 0.5
        // gives 1 at the bottom and 0.5 at the top, before the inset.
        const float halfX = half.x * (1 + (part.top.x - 1) * t) - inset;
        const float halfZ = half.z * (1 + (part.top.y - 1) * t) - inset;
        // The cap rings, inset by the bevel, get half the corner cut of the middle rings. The half
        // widths limit it so that points do not cross the centre line.
        const float cut = std::min({bevel - inset * 0.5f, halfX, halfZ});
        return Ring{y, halfX, halfZ, part.topShift * t, std::max(cut, 0.0f)};
    };
    const std::array<Ring, 4> rings = {at(-half.y, bevel), at(-half.y + bevel, 0), at(half.y - bevel, 0),
                                       at(half.y, bevel)};
    // Around the ring: each corner gives two points, one on each side it joins (x sign, z sign,
    // whether the cut moves the point along x).
    struct Corner {
        float sx, sz;
        bool cutAlongX;
    };
    // Neighbouring entries must stay neighbours round the outline, since faces join point i to i +
    // 1. With half widths 1 and cut 0.1 the first three are (-0.9, 1), (0.9, 1) and (1, 0.9) in x
    // and z: a side, then a bevel.
    static constexpr Corner kCorners[8] = {{-1, 1, true}, {1, 1, true},   {1, 1, false},   {1, -1, false},
                                           {1, -1, true}, {-1, -1, true}, {-1, -1, false}, {-1, 1, false}};
    auto point = [&](const Ring& ring, int i) {
        const Corner& corner = kCorners[i];
        const float x = corner.sx * (corner.cutAlongX ? ring.halfX - ring.cut : ring.halfX);
        const float z = corner.sz * (corner.cutAlongX ? ring.halfZ : ring.halfZ - ring.cut);
        return part.center + Vector3(x, ring.y, z + ring.shift);
    };
    // Half the top's shift is where the block's axis passes at mid height, so the point stays
    // within a leaning block.
    const Vector3 inside = part.center + Vector3(0, 0, part.topShift * 0.5f);
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
        // With no bevel the lower two rings share a height, as do the upper two, and the strips
        // between them would be empty.
        if (rings[r + 1].y - rings[r].y < 1e-5f) continue;
        for (int i = 0; i < 8; ++i)
            b.Quad(point(rings[r], i), point(rings[r], (i + 1) % 8), point(rings[r + 1], (i + 1) % 8),
                   point(rings[r + 1], i), inside);
    }
    // Each cap is a fan of eight triangles round the ring's own shifted middle.
    for (const Ring* cap : {&rings.front(), &rings.back()}) {
        const Vector3 middle = part.center + Vector3(0, cap->y, cap->shift);
        for (int i = 0; i < 8; ++i) b.Triangle(middle, point(*cap, i), point(*cap, (i + 1) % 8), inside);
    }
}

void ModelCylinder(PartBuilder& b, const ShapePart& part) {
    const int segments = std::clamp(part.segments, 3, 64);
    // Along y in unit space, then turned onto the axis.
    auto place = [&](Vector3 p) {
        // Size stays in model axes: for axis X, size.x is the length and size.y and size.z the
        // diameters. Swapping two coordinates mirrors the shape, which is harmless because
        // PartBuilder works out the winding afterwards.
        switch (part.axis) {
            case ShapeAxis::X:
                return part.center + Vector3(p.y * part.size.x, p.x * part.size.y, p.z * part.size.z);
            case ShapeAxis::Z:
                return part.center + Vector3(p.x * part.size.x, p.z * part.size.y, p.y * part.size.z);
            case ShapeAxis::Y:
                break;
        }
        return part.center + p * part.size;
    };
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vector3 p0{0.5f * std::cos(a0), 0, 0.5f * std::sin(a0)};
        const Vector3 p1{0.5f * std::cos(a1), 0, 0.5f * std::sin(a1)};
        const Vector3 up{0, 0.5f, 0};
        b.Quad(place(p0 - up), place(p1 - up), place(p1 + up), place(p0 + up), part.center);
        b.Triangle(place(up), place(p0 + up), place(p1 + up), part.center);
        b.Triangle(place(-up), place(p1 - up), place(p0 - up), part.center);
    }
}

// A half ring from just in front of the axle, over it, to just behind it.
void Arch(PartBuilder& b, const ShapePart& part) {
    const int segments = std::clamp(part.segments, 3, 64);
    // The lower limits keep the ring open and its skin from having no thickness.
    const float inner = std::max(part.radius, 0.01f);
    const float outer = inner + std::max(part.thickness, 0.005f);
    const float halfWidth = part.size.x * 0.5f;
    constexpr float kOverhang = 0.12f;  // radians beyond the horizontal at each end
    auto point = [&](float angle, float radius, float x) {
        // Angle 0 points along +Z, a quarter turn is straight up and half a turn is -Z.
        return part.center + Vector3(x, radius * std::sin(angle), radius * std::cos(angle));
    };
    const float start = -kOverhang, sweep = kPi + 2 * kOverhang;
    for (int i = 0; i < segments; ++i) {
        const float a0 = start + sweep * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = start + sweep * static_cast<float>(i + 1) / static_cast<float>(segments);
        const float mid = 0.5f * (a0 + a1);
        // A point in the middle of this segment's material, from which both side faces point
        // outwards.
        const Vector3 within = point(mid, 0.5f * (inner + outer), 0);
        const Vector3 axle = part.center;
        // Outer skin faces away from the axle, the inner one towards it; the sides face out along x.
        b.Quad(point(a0, outer, -halfWidth), point(a1, outer, -halfWidth), point(a1, outer, halfWidth),
               point(a0, outer, halfWidth), axle);
        // The reference point is the axle mirrored through the inner skin: with radius 0.4 it lies
        // 0.8 from the axle, behind the skin, so the face turns towards the axle.
        b.Quad(point(a0, inner, -halfWidth), point(a1, inner, -halfWidth), point(a1, inner, halfWidth),
               point(a0, inner, halfWidth), 2.0f * point(mid, inner, 0) - axle);
        for (float x : {-halfWidth, halfWidth})
            b.Quad(point(a0, inner, x), point(a1, inner, x), point(a1, outer, x), point(a0, outer, x),
                   within);
    }
    for (float end : {start, start + sweep}) {
        // Steps back into the ring from either end, -0.12 to -0.07 at the start, so the end cap
        // faces out of the material.
        const float toward = end < 0 ? 0.05f : -0.05f;
        b.Quad(point(end, inner, -halfWidth), point(end, outer, -halfWidth), point(end, outer, halfWidth),
               point(end, inner, halfWidth), point(end + toward, 0.5f * (inner + outer), 0));
    }
}

}  // namespace

void BuildModelMesh(const ShapeModel& model, std::vector<MeshVertex>& out) {
    out.clear();
    for (const ShapePart& part : model.parts) {
        PartBuilder b{out};
        b.trim = part.paint == ShapePaint::Trim ? 1.0f : 0.0f;
        // Alpha is forced to 1 because it marks the colour as the vertex's own; the part's alpha
        // is not carried over.
        if (part.paint == ShapePaint::Own) b.own = Color{part.color.r, part.color.g, part.color.b, 1};
        switch (part.kind) {
            case ShapePartKind::Block:
                Block(b, part);
                break;
            case ShapePartKind::Cylinder:
                ModelCylinder(b, part);
                break;
            case ShapePartKind::Arch:
                Arch(b, part);
                break;
        }
    }
}

void BuildShapeMesh(MeshShape shape, int segments, std::vector<MeshVertex>& out) {
    out.clear();
    Builder b{out};
    // Box, Ramp and Plane arrive with 0 from EffectiveSegments and ignore the number. Only the
    // lower limit is applied here.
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
            Wheel(out, segments);
            // Turn the axle from Y onto X (a quarter turn about Z keeps the winding).
            for (MeshVertex& v : out) {
                // Saved because v.x is overwritten first: x 0.5, y 0.2 becomes x 0.2, y -0.5.
                float x = v.x;
                v.x = v.y;
                v.y = -x;
            }
            break;
        case MeshShape::Plane:
            // A single face wound to point up, with nothing facing down.
            b.Quad({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, 0);
            break;
        case MeshShape::Sphere:
            Sphere(b, segments);
            break;
        case MeshShape::Model:
            break;
    }
}

}  // namespace platform
