// RigidBody: makes its object (and the colliders under it that have no nearer body) move under
// physics. The body's pose and its object's transform stay in sync both ways: each fixed step writes
// the simulated pose to the transform, and a transform moved by game code teleports the body at the
// next step (velocity kept). Fields are plain data read at the next fixed step; velocity reads and
// writes are immediate. Forces and velocity changes accumulate and apply at the next step.
// A body at rest falls asleep; any write through this interface (velocity, force, move) wakes it.
#pragma once

#include "platform/object/component.h"
#include "platform/object/math.h"
#include "platform/physics/physics.h"

namespace platform {

namespace physics_detail {
struct Access;
struct BodyRecord;
}  // namespace physics_detail

class RigidBody final : public Component {
public:
    // Kilograms; values below 1e-7 count as 1e-7.
    float mass = 1.0f;
    // Linear and angular damping: velocity shrinks by 1 / (1 + drag · dt) per step.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    // Kinematic bodies follow their transform (or MovePosition) and push dynamic bodies; forces do
    // not move them.
    bool isKinematic = false;
    // Radians per second; faster spins are clamped after each step.
    float maxAngularVelocity = 7.0f;
    // Local to the object (rotation and translation, no scale). While automaticCenterOfMass, the
    // world sets it to the volume-weighted centre of the colliders; writing a different value turns
    // the automatic centre off (a value other than zero set before the first step does too).
    Vector3 centerOfMass{0.0f};
    bool automaticCenterOfMass = true;

    // World-space velocity of the centre of mass (m/s) and angular velocity (rad/s).
    Vector3 velocity() const;
    void SetVelocity(const Vector3& velocity);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);
    // The world velocity of a point moving with the body.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;
    Vector3 worldCenterOfMass() const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);
    // A force at a world point: the force plus the torque it exerts about the centre of mass.
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);

    // Moves the body to the pose at the next step: kinematic bodies sweep there (pushing what is in the
    // way), dynamic bodies are placed there.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    // Back to the centre computed from the colliders.
    void ResetCenterOfMass();
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct physics_detail::Access;

    // Accumulated by the Add* calls and applied (then cleared) at the next step.
    struct Pending {
        Vector3 force{0.0f};
        Vector3 acceleration{0.0f};
        Vector3 impulse{0.0f};
        Vector3 velocityChange{0.0f};
        Vector3 torque{0.0f};
        Vector3 angularAcceleration{0.0f};
        Vector3 angularImpulse{0.0f};
        Vector3 angularVelocityChange{0.0f};
        Vector3 movePosition{0.0f};
        Quaternion moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
        // Velocities written before the body was built.
        Vector3 velocity{0.0f};
        Vector3 angularVelocity{0.0f};
        bool hasForces = false;
        bool hasMovePosition = false;
        bool hasMoveRotation = false;
        bool hasVelocity = false;
        bool hasAngularVelocity = false;

        void ClearForces() {
            force = acceleration = impulse = velocityChange = Vector3(0.0f);
            torque = angularAcceleration = angularImpulse = angularVelocityChange = Vector3(0.0f);
            hasForces = false;
        }
    };

    physics_detail::BodyRecord* _record = nullptr;
    Pending _pending;
};

}  // namespace platform
