// Colliders: the shapes of the physics world. A collider belongs to the nearest enabled RigidBody on
// its own object or an ancestor (its solid shapes join that body's compound shape); without one it
// is static. Trigger colliders never push anything; they report OnTriggerEnter/Exit instead.
// Fields are plain data: writes (size, radius, isTrigger, the object's layer and scale) are picked up
// at the next fixed step or query. Enabling a collider adds it to its scene's physics world;
// disabling or destroying it removes it without reporting trigger exits.
#pragma once

#include "platform/object/component.h"
#include "platform/object/math.h"

namespace platform {

class RigidBody;
struct CollisionMesh;

namespace physics_detail {
struct Access;
struct ColliderRecord;
}  // namespace physics_detail

// What a collider asks the world to build, in its object's local frame before scaling.
struct ShapeDescription {
    enum class Kind { None, Box, Sphere, Capsule, ConvexMesh, TriangleMesh };
    Kind kind = Kind::None;
    Vector3 center{0.0f};
    Vector3 size{0.0f};
    float radius = 0.0f;
    float height = 0.0f;
    // Capsule axis: 0 = X, 1 = Y, 2 = Z.
    int direction = 1;
    const CollisionMesh* mesh = nullptr;

    bool operator==(const ShapeDescription&) const = default;
};

class Collider : public Component {
public:
    bool isTrigger = false;

    // The body this collider moves with: the nearest enabled RigidBody on this object or an ancestor.
    RigidBody* attachedRigidbody() const;
    virtual ShapeDescription Describe() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() = default;

private:
    friend struct physics_detail::Access;
    physics_detail::ColliderRecord* _record = nullptr;
};

class BoxCollider final : public Collider {
public:
    Vector3 center{0.0f};
    Vector3 size{1.0f, 1.0f, 1.0f};

    ShapeDescription Describe() const override;
};

class SphereCollider final : public Collider {
public:
    Vector3 center{0.0f};
    float radius = 0.5f;

    ShapeDescription Describe() const override;
};

// A cylinder of `height` end to end (caps included) along `direction`, with hemispherical caps.
class CapsuleCollider final : public Collider {
public:
    Vector3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    ShapeDescription Describe() const override;
};

}  // namespace platform
