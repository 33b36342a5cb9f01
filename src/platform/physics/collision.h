// Contact reports: what OnCollisionStay(Collision&) receives for every fixed step a contact lasts.
// A Collision describes the other side as seen from the receiving object; its pointers and contact
// view are valid only during the callback.
#pragma once

#include <span>

#include "platform/object/math.h"

namespace platform {

class Collider;
class GameObject;
class RigidBody;
class Transform;

struct ContactPoint {
    Vector3 point{0.0f};
    // Points from the other collider towards this one.
    Vector3 normal{0.0f};
    // Negative while the shapes penetrate.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    // The other collider, its body (null for a static collider), its object, and the other body's
    // transform (the collider's own transform when it has no body).
    Collider* collider = nullptr;
    RigidBody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    // The other side's velocity minus this side's, at the first contact point.
    Vector3 relativeVelocity{0.0f};
    // The first contact's normal (towards this side) and the impulse the solver applied to this side.
    Vector3 normal{0.0f};
    Vector3 impulse{0.0f};
    std::span<const ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts[static_cast<std::size_t>(index)]; }
};

}  // namespace platform
