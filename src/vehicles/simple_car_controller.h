// SimpleCarController: a lightweight wheeled car driven with the same one-finger input as the
// player's car. While the pointer is held its drive wheels get motor torque and the body a forward
// push; releasing the pointer brakes them and, with a wheel on the ground, stops the body dead.
// The body turns towards the joystick's direction; the speed is capped at Topspeed and shown on
// SpeedText. No round flow uses it; it is a car setup for designers. Main thread.
#pragma once

#include <vector>

#include "platform/object/component.h"
#include "platform/object/object.h"
#include "vehicles/vehicle_types.h"

namespace platform {
class Joystick;
class RigidBody;
class TextMesh3D;
class Transform;
class WheelCollider;
}  // namespace platform

class SimpleCarController final : public platform::Component {
public:
    float _movementSpeed = 850;
    float _brakeForce = 850;
    platform::Ref<platform::Joystick> _joystick;
    platform::Ref<platform::RigidBody> _body;
    platform::Ref<platform::Transform> _centerOfMass;
    std::vector<platform::Ref<platform::WheelCollider>> _driveWheel;
    bool MovementEnabled = false;
    bool _boost = false;
    bool _needBrake = false;
    bool _needResetBrake = false;
    platform::Ref<platform::TextMesh3D> SpeedText;
    float BoostValue = 1;
    float ConstDownForceValue = 10;
    float Topspeed = 200;
    ::SpeedType SpeedType = ::SpeedType::MPH;

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;

    void Initialize();
    // Caps the body's speed at Topspeed and returns the speed before the cap (SpeedType units).
    float CapSpeed();

private:
    void ResetPlacement();
    void Turn();
    void Drive(int groundedWheels);
};
