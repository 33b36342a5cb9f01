/*
 * Turns a collider's description and scale into a Bullet shape held by its ColliderRecord, and
 * later changes that shape in place where it can. CreateShape discards the old shape and builds a
 * new one; ResizeShape keeps the existing object and returns false when a new one is needed. Both
 * take primitive sizes from the same helpers, so resizing and creating from the same input agree.
 * Both also store the description and scale they applied, and the next ResizeShape compares
 * against that description.
 */
#include "platform/physics/world_shapes.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/trigger_overlap.h"

namespace platform::physics_detail {
namespace {

// Floor for half extents and radii, so a zero size or scale still leaves a shape with some
// thickness.
constexpr float kMinimumExtent = 1e-3f;
constexpr float kBoxMargin = 0.04f;
constexpr float kHullMargin = 0.01f;
constexpr float kPi = 3.14159265358979f;

float MaxComponent(const Vector3& v) {
    return std::max({v.x, v.y, v.z});
}
float MinComponent(const Vector3& v) {
    return std::min({v.x, v.y, v.z});
}

// The floor applies per axis after halving: size (2, 0, 1) at scale 1 gives (1, 0.001, 0.5).
Vector3 BoxHalfExtents(const ShapeDescription& description, const Vector3& scale) {
    return glm::max(glm::abs(description.size * scale) * 0.5f, Vector3(kMinimumExtent));
}

// A sphere cannot be stretched, so the largest scale component applies to the whole radius: 0.5 at
// scale (1, 2, 3) gives 1.5.
float SphereRadius(const ShapeDescription& description, const Vector3& scale) {
    return std::max(std::abs(description.radius) * MaxComponent(scale), kMinimumExtent);
}

struct CapsuleSize {
    int axis = 1;
    float radius = 0.0f;
    // Half the length of the straight part between the caps.
    float cylinderHalfHeight = 0.0f;
};

// The radius follows the larger scale across the axis, the height the scale along it. The total
// height never drops below the two caps: radius 0.5 and height 2 along y at scale (1, 1, 3) give
// radius 1.5 and half height max(1, 1.5), so the straight part is 0 and the capsule is a sphere.
CapsuleSize CapsuleOf(const ShapeDescription& description, const Vector3& scale) {
    CapsuleSize size;
    size.axis = std::clamp(description.direction, 0, 2);
    const float across = std::max(scale[(size.axis + 1) % 3], scale[(size.axis + 2) % 3]);
    size.radius = std::max(std::abs(description.radius) * across, kMinimumExtent);
    const float halfHeight = std::max(std::abs(description.height) * scale[size.axis] * 0.5f, size.radius);
    size.cylinderHalfHeight = halfHeight - size.radius;
    return size;
}

// Matches how btCapsuleShape stores its size: the half height on the up axis and the radius on the
// other two.
btVector3 CapsuleDimensions(const CapsuleSize& size) {
    btVector3 dimensions(size.radius, size.radius, size.radius);
    dimensions[size.axis] = size.cylinderHalfHeight;
    return dimensions;
}

// Bullet keeps a box's margin inside its extents; a thin box gets a thinner margin.
void SetBoxExtents(btBoxShape& box, const Vector3& halfExtents) {
    // Half the thinnest extent at most, so the core left after subtracting the margin stays
    // positive: half extents (1, 0.02, 1) get margin 0.01 and core (0.99, 0.01, 0.99).
    const float margin = std::min(kBoxMargin, 0.5f * MinComponent(halfExtents));
    // The margin goes first because btBoxShape::setMargin adjusts the stored dimensions itself;
    // the next call then overwrites them with the exact core.
    box.setMargin(margin);
    box.setImplicitShapeDimensions(ToBullet<btVector3>(halfExtents - Vector3(margin)));
}

// The volume of the shape's bounding box in its own frame, which overestimates a mesh that does
// not fill its box.
float ShapeVolume(const btCollisionShape& shape) {
    btVector3 minimum, maximum;
    shape.getAabb(btTransform::getIdentity(), minimum, maximum);
    const btVector3 extent = maximum - minimum;
    return extent.x() * extent.y() * extent.z();
}

float VolumeOf(const ShapeDescription& description, const Vector3& scale, const btCollisionShape& shape) {
    switch (description.kind) {
        case ShapeDescription::Kind::Box: {
            const Vector3 half = BoxHalfExtents(description, scale);
            return 8.0f * half.x * half.y * half.z;
        }
        case ShapeDescription::Kind::Sphere: {
            const float radius = SphereRadius(description, scale);
            return 4.0f / 3.0f * kPi * radius * radius * radius;
        }
        case ShapeDescription::Kind::Capsule: {
            const CapsuleSize size = CapsuleOf(description, scale);
            return kPi * size.radius * size.radius *
                   (2.0f * size.cylinderHalfHeight + 4.0f / 3.0f * size.radius);
        }
        default:
            return ShapeVolume(shape);
    }
}

// Bullet's capsule height is the distance between the cap centres, not the total length.
std::unique_ptr<btCollisionShape> CreateCapsule(const CapsuleSize& size) {
    const float height = 2.0f * size.cylinderHalfHeight;
    if (size.axis == 0) return std::make_unique<btCapsuleShapeX>(size.radius, height);
    if (size.axis == 2) return std::make_unique<btCapsuleShapeZ>(size.radius, height);
    return std::make_unique<btCapsuleShape>(size.radius, height);
}

// On failure the record keeps a null shape, so ResizeShape returns false for it until a later
// CreateShape succeeds.
void CreateMeshShape(ColliderRecord& record, MeshCollider& collider, const Vector3& scale) {
    std::shared_ptr<CollisionMesh> mesh = collider.ResolveMesh();
    if (!mesh || !mesh->Validate()) {
        Debug::LogError("MeshCollider on '" + collider.gameObject().name +
                        "' has no usable mesh; it collides with nothing");
        return;
    }
    if (!collider.sharedMesh) collider.sharedMesh = AssetRef<CollisionMesh>(mesh);
    // Described again because sharedMesh may just have been assigned, and ResizeShape compares
    // this mesh with the next description's.
    record.applied = collider.Describe();
    record.mesh = mesh;
    // Bullet has no moving concave shapes: a mesh that is part of a body uses its convex hull.
    const bool hull = collider.convex || (record.owner && !record.trigger);
    // True only when the owning body forces the hull; a trigger on a body is standalone and keeps
    // its triangles.
    if (!collider.convex && hull) {
        Debug::LogWarning("MeshCollider on '" + collider.gameObject().name +
                          "' moves with a body, so it uses its mesh's convex hull; set convex to say so");
    }
    if (hull) {
        // The cast needs btScalar to be the same type as Vector3's components. The stride is in
        // bytes.
        auto shape = std::make_unique<PlanedHullShape>(
            reinterpret_cast<const btScalar*>(mesh->vertices.data()), static_cast<int>(mesh->vertices.size()),
            static_cast<int>(sizeof(Vector3)));
        shape->optimizeConvexHull();
        shape->FindPlanes();
        shape->setMargin(kHullMargin);
        shape->setLocalScaling(ToBullet<btVector3>(scale));
        record.shape = std::move(shape);
        return;
    }
    // The mesh is immutable while in use, so Bullet reads its arrays in place.
    auto vertices = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(mesh->triangles.size() / 3), const_cast<int*>(mesh->triangles.data()),
        static_cast<int>(3 * sizeof(int)), static_cast<int>(mesh->vertices.size()),
        const_cast<btScalar*>(reinterpret_cast<const btScalar*>(mesh->vertices.data())),
        static_cast<int>(sizeof(Vector3)));
    auto shape = std::make_unique<btBvhTriangleMeshShape>(vertices.get(), true);
    shape->setLocalScaling(ToBullet<btVector3>(scale));
    // The shape points at this interface, and the interface at the arrays of record.mesh, so the
    // record must hold all three. Moving the unique_ptr leaves the interface's address unchanged.
    record.meshInterface = std::move(vertices);
    record.shape = std::move(shape);
}

}  // namespace

Vector3 AbsoluteScale(const Collider& collider) {
    return collider.transform().lossyScale();
}

// Needs a non-null component. Bullet objects and compounds hold raw shape pointers, so whatever
// used the old shape must be given the new one before Bullet touches it again.
void CreateShape(ColliderRecord& record) {
    Collider& collider = *record.component;
    const ShapeDescription description = collider.Describe();
    const Vector3 scale = AbsoluteScale(collider);
    // Released from user to used: the shape reads the interface, which reads the mesh arrays.
    record.shape.reset();
    record.meshInterface.reset();
    record.mesh.reset();
    record.applied = description;
    record.appliedScale = scale;
    record.volume = 0.0f;
    switch (description.kind) {
        case ShapeDescription::Kind::None:
            return;
        case ShapeDescription::Kind::Box: {
            const Vector3 half = BoxHalfExtents(description, scale);
            auto box = std::make_unique<btBoxShape>(ToBullet<btVector3>(half));
            SetBoxExtents(*box, half);
            record.shape = std::move(box);
            break;
        }
        case ShapeDescription::Kind::Sphere:
            record.shape = std::make_unique<btSphereShape>(SphereRadius(description, scale));
            break;
        case ShapeDescription::Kind::Capsule:
            record.shape = CreateCapsule(CapsuleOf(description, scale));
            break;
        case ShapeDescription::Kind::ConvexMesh:
        case ShapeDescription::Kind::TriangleMesh:
            CreateMeshShape(record, static_cast<MeshCollider&>(collider), scale);
            break;
    }
    // Uses record.applied rather than the local description, since CreateMeshShape may have
    // replaced it. Without a shape the volume stays 0.
    if (record.shape) record.volume = VolumeOf(record.applied, scale, *record.shape);
}

// Returns true when the record now matches the description and scale. On false the record is
// untouched and needs CreateShape.
bool ResizeShape(ColliderRecord& record, const ShapeDescription& description, const Vector3& scale) {
    // Past this test the kind is unchanged, which is what makes the static casts below valid. A
    // missing shape is acceptable only if the kind was and still is None.
    if (!record.shape || description.kind != record.applied.kind || description.mesh != record.applied.mesh) {
        return description.kind == ShapeDescription::Kind::None && record.applied.kind == description.kind;
    }
    switch (description.kind) {
        case ShapeDescription::Kind::None:
            break;
        case ShapeDescription::Kind::Box:
            SetBoxExtents(static_cast<btBoxShape&>(*record.shape), BoxHalfExtents(description, scale));
            break;
        case ShapeDescription::Kind::Sphere:
            static_cast<btSphereShape&>(*record.shape).setUnscaledRadius(SphereRadius(description, scale));
            break;
        case ShapeDescription::Kind::Capsule: {
            // A capsule's margin is its radius and cannot change in place; its length can.
            auto& capsule = static_cast<btCapsuleShape&>(*record.shape);
            const CapsuleSize size = CapsuleOf(description, scale);
            // Exact comparison works because an unchanged description and scale repeat the same
            // arithmetic.
            if (size.axis != capsule.getUpAxis() || size.radius != capsule.getRadius()) return false;
            capsule.setImplicitShapeDimensions(CapsuleDimensions(size));
            break;
        }
        case ShapeDescription::Kind::ConvexMesh:
        case ShapeDescription::Kind::TriangleMesh:
            // Replaces the previous scale rather than multiplying it. For a triangle mesh Bullet
            // rebuilds the bounding tree when the scale changes, so this costs far more than
            // resizing a primitive.
            record.shape->setLocalScaling(ToBullet<btVector3>(scale));
            break;
    }
    record.applied = description;
    record.appliedScale = scale;
    record.volume = VolumeOf(description, scale, *record.shape);
    return true;
}

}  // namespace platform::physics_detail
