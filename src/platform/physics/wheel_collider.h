// WheelCollider: a suspended, driven, braked and steered wheel of the body it is attached to (the
// nearest enabled RigidBody on its object or an ancestor). Each fixed step it probes the ground with
// a ray from its centre point (the suspension's top) along the object's down axis, up to
// suspensionDistance + radius; it pushes the body with a spring and damper along the ground normal
// and with tyre forces from two slip curves, all at the contact point, and integrates its own spin.
// Inputs are plain fields read every step; any value is safe (non-finite torques count as 0 or as a
// very large torque, so slips always stay finite). Runtime reads (rpm, GetGroundHit, GetWorldPose)
// describe the last step. The wheel's transform scale does not scale its radius or travel.
#pragma once

#include "platform/physics/collider.h"

namespace platform {

// A slip curve: rises from (0, 0) to (extremumSlip, extremumValue), falls or rises to
// (asymptoteSlip, asymptoteValue) and stays there; stiffness scales the value.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    // The curve's value at |slip| before stiffness (0 for a non-finite slip or a malformed curve).
    float Evaluate(float slip) const;
};

struct JointSpring {
    // N/m and N·s/m.
    float spring = 35000.0f;
    float damper = 4500.0f;
    // Where the wheel rests along its travel: 0 fully extended, 1 fully compressed.
    float targetPosition = 0.5f;
};

struct WheelHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    // The rolling direction and its sideways partner, both on the ground plane.
    Vector3 forwardDir{0.0f};
    Vector3 sidewaysDir{0.0f};
    // The suspension force along the normal (N).
    float force = 0.0f;
    // (ground speed − wheel rim speed) / |ground speed|: negative while the wheel spins faster than the
    // ground moves (accelerating), positive while it is slower (braking).
    float forwardSlip = 0.0f;
    // The slip angle (radians) of the contact's sideways velocity, positive along sidewaysDir.
    float sidewaysSlip = 0.0f;
    Collider* collider = nullptr;
};

class WheelCollider final : public Collider {
public:
    // The suspension's top point in the object's local frame.
    Vector3 center{0.0f};
    float radius = 0.5f;
    // Kilograms; sets the wheel's inertia ½·m·r².
    float mass = 20.0f;
    // N·m·s: spin damping when the wheel rolls freely.
    float wheelDampingRate = 0.25f;
    float suspensionDistance = 0.3f;
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    // N·m; positive drives forwards. Brake torque is at least 0.
    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;
    // Degrees about the object's up axis.
    float steerAngle = 0.0f;

    // Revolutions per minute of the wheel's spin.
    float rpm() const;
    bool isGrounded() const { return _grounded; }
    // The share of the body's mass this wheel carries at rest (kg).
    float sprungMass() const { return _sprungMass; }
    // False, leaving hit untouched, while the wheel is in the air.
    bool GetGroundHit(WheelHit& hit) const;
    // The visible wheel: its centre at the suspension's current length, turned by steer then spin.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;

    ShapeDescription Describe() const override { return {}; }

private:
    friend struct physics_detail::Access;

    // Radians per second and the accumulated roll angle (radians).
    float _angularVelocity = 0.0f;
    float _rotationAngle = 0.0f;
    // Current distance from the top point to the wheel's centre, 0..suspensionDistance.
    float _extension = 0.0f;
    float _sprungMass = 0.0f;
    bool _grounded = false;
    WheelHit _hit;
    // The last probe, for debug drawing.
    Vector3 _rayStart{0.0f};
    Vector3 _rayEnd{0.0f};
};

}  // namespace platform
