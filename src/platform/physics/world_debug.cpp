// Debug line lists, built from the components' own descriptions (no Bullet needed) and the last
// step's contacts.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/nav/nav_mesh.h"
#include "platform/object/game_object.h"
#include "platform/physics/debug_lines.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_records.h"

namespace platform {
namespace {

// Each segment spans 22.5 degrees, so a circle takes 16 lines, or 32 stored points, and a sphere
// of three circles takes 96.
constexpr int kCircleSegments = 16;
constexpr float kContactLineLength = 0.5f;

// A line is two consecutive points with nothing between lines, so both ends must be pushed
// together or the later pairs in the list shift.
void AddLine(std::vector<Vector3>& lines, const Vector3& from, const Vector3& to) {
    lines.push_back(from);
    lines.push_back(to);
}

void AddBox(std::vector<Vector3>& lines, const Transform& transform, const Vector3& center,
            const Vector3& size) {
    // The corner index doubles as a bit pattern: bit 0 picks the x side, bit 1 the y side and bit
    // 2 the z side. The edge loop below relies on this numbering.
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        // Half values because size is the full extent. Corner 5 (binary 101) gets (0.5, -0.5,
        // 0.5).
        const Vector3 sign((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        corners[static_cast<std::size_t>(i)] = transform.TransformPoint(center + sign * size);
    }
    for (int i = 0; i < 8; ++i) {
        for (int bit : {1, 2, 4}) {
            // Corners that differ in one bit share an edge. Going from the clear bit to the set
            // one draws each of the 12 edges once: corner 0 joins 1, 2 and 4, while corner 7
            // starts none.
            if (!(i & bit))
                AddLine(lines, corners[static_cast<std::size_t>(i)],
                        corners[static_cast<std::size_t>(i | bit)]);
        }
    }
}

// A circle of radius about centre in the plane spanned by u and v (world space).
void AddCircle(std::vector<Vector3>& lines, const Vector3& centre, const Vector3& u, const Vector3& v,
               float radius) {
    for (int i = 0; i < kCircleSegments; ++i) {
        const float a = 6.28318530717959f * static_cast<float>(i) / kCircleSegments;
        // The last segment ends at a full turn (i + 1 = 16), which closes the circle.
        const float b = 6.28318530717959f * static_cast<float>(i + 1) / kCircleSegments;
        AddLine(lines, centre + (u * std::cos(a) + v * std::sin(a)) * radius,
                centre + (u * std::cos(b) + v * std::sin(b)) * radius);
    }
}

// A sphere stays round under uneven scale by taking the largest factor: radius 0.5 under scale (1,
// 2, 3) is drawn as 1.5.
float MaxScale(const Transform& transform) {
    const Vector3 scale = transform.lossyScale();
    return std::max({scale.x, scale.y, scale.z});
}

void AddSphere(std::vector<Vector3>& lines, const Transform& transform, const ShapeDescription& shape) {
    const Vector3 centre = transform.TransformPoint(shape.center);
    const float radius = std::abs(shape.radius) * MaxScale(transform);
    const Quaternion rotation = transform.rotation();
    // The axes come from the rotation alone, so scale enters once, through the radius.
    const Vector3 x = rotation * math::Right(), y = rotation * math::Up(), z = rotation * math::Forward();
    AddCircle(lines, centre, x, y, radius);
    AddCircle(lines, centre, y, z, radius);
    AddCircle(lines, centre, z, x, radius);
}

void AddCapsule(std::vector<Vector3>& lines, const Transform& transform, const ShapeDescription& shape) {
    // Clamping keeps the axis a valid index into axes and scale, whatever direction holds.
    const int axis = std::clamp(shape.direction, 0, 2);
    const Quaternion rotation = transform.rotation();
    const std::array<Vector3, 3> axes = {rotation * math::Right(), rotation * math::Up(),
                                         rotation * math::Forward()};
    const Vector3 scale = transform.lossyScale();
    // The two axes across the capsule decide its radius, and the larger scale wins; the scale
    // along it affects the height alone.
    const float radius = std::abs(shape.radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    // The height includes both round ends, so half is the distance from the centre to an end's
    // centre. At scale 1, height 2 and radius 0.5 give 0.5; height 0.5 would give -0.25 and is
    // raised to 0, which draws a sphere.
    const float half = std::max(std::abs(shape.height) * scale[axis] * 0.5f - radius, 0.0f);
    const Vector3 centre = transform.TransformPoint(shape.center);
    const Vector3& along = axes[static_cast<std::size_t>(axis)];
    const Vector3& u = axes[static_cast<std::size_t>((axis + 1) % 3)];
    const Vector3& v = axes[static_cast<std::size_t>((axis + 2) % 3)];
    // Each end is drawn as three full circles rather than a half sphere, so parts of them run
    // inside the capsule.
    for (const float end : {-half, half}) {
        AddCircle(lines, centre + along * end, u, v, radius);
        AddCircle(lines, centre + along * end, u, along, radius);
        AddCircle(lines, centre + along * end, v, along, radius);
    }
    for (const Vector3& offset : {u, -u, v, -v}) {
        AddLine(lines, centre + offset * radius - along * half, centre + offset * radius + along * half);
    }
}

void AddMesh(std::vector<Vector3>& lines, const Transform& transform, const CollisionMesh& mesh) {
    // Testing i + 2 leaves out an incomplete last triangle: 7 indices draw the triangles at 0 and
    // 3 and ignore the seventh. Edges shared by two triangles are drawn twice.
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        std::array<Vector3, 3> corner;
        for (std::size_t k = 0; k < 3; ++k) {
            corner[k] =
                transform.TransformPoint(mesh.vertices[static_cast<std::size_t>(mesh.triangles[i + k])]);
        }
        AddLine(lines, corner[0], corner[1]);
        AddLine(lines, corner[1], corner[2]);
        AddLine(lines, corner[2], corner[0]);
    }
}

// The record must still have its component, because the transform is read through it. The shape is
// the one last applied to the world, while the transform is read now.
void AddCollider(std::vector<Vector3>& lines, const physics_detail::ColliderRecord& record) {
    const Transform& transform = record.component->transform();
    const ShapeDescription& shape = record.applied;
    switch (shape.kind) {
        case ShapeDescription::Kind::Box:
            AddBox(lines, transform, shape.center, shape.size);
            break;
        case ShapeDescription::Kind::Sphere:
            AddSphere(lines, transform, shape);
            break;
        case ShapeDescription::Kind::Capsule:
            AddCapsule(lines, transform, shape);
            break;
        case ShapeDescription::Kind::ConvexMesh:
        case ShapeDescription::Kind::TriangleMesh:
            // A mesh kind can be recorded without mesh data, and then nothing is drawn.
            if (record.mesh) AddMesh(lines, transform, *record.mesh);
            break;
        case ShapeDescription::Kind::None:
            break;
    }
}

}  // namespace

void PhysicsDebugLines::Clear() {
    colliders.clear();
    triggers.clear();
    contacts.clear();
    wheelRays.clear();
    navPolygons.clear();
}

void PhysicsWorld::CollectDebugLines(PhysicsDebugLines& lines) const {
    lines.Clear();
    for (const auto& record : _state->colliders) {
        // This must come first: a removed record stays listed until the next flush, but its
        // component is null.
        if (record->removed) continue;
        // A wheel is shown by its stored ray, and the continue keeps it out of the collider and
        // trigger lists.
        if (record->wheel) {
            AddLine(lines.wheelRays, physics_detail::Access::RayStart(*record->wheel),
                    physics_detail::Access::RayEnd(*record->wheel));
            continue;
        }
        AddCollider(record->trigger ? lines.triggers : lines.colliders, *record);
    }
    // These are the points gathered by the last ReportEvents, drawn along the normal from b
    // towards a.
    for (const physics_detail::RawContact& contact : _state->rawContacts) {
        AddLine(lines.contacts, contact.point, contact.point + contact.normal * kContactLineLength);
    }
    if (const NavMeshData* mesh = NavMesh::Active()) mesh->AppendDebugLines(lines.navPolygons);
}

}  // namespace platform
