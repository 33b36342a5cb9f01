/*
 * Splits driving between two clocks. Update samples the pointer each frame into _boost, _needBrake
 * and _needResetBrake, and FixedUpdate turns those flags into wheel torques and forces. The two
 * "need" flags stay set until Drive consumes them, so a press or release between physics steps is
 * not lost. Both loops do nothing until Initialize, called from Start, sets MovementEnabled.
 */
#include "vehicles/simple_car_controller.h"

#include <cmath>
#include <string>

#include "platform/input/input.h"
#include "platform/object/game_object.h"
#include "platform/object/scene_manager.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/reflect/registry.h"
#include "platform/time/time.h"
#include "platform/ui/joystick.h"
#include "platform/ui/text_mesh_3d.h"

using platform::Vector3;

VANTOR_REGISTER_COMPONENT(SimpleCarController) {
    type.Field("_movementSpeed", &SimpleCarController::_movementSpeed);
    type.Field("_brakeForce", &SimpleCarController::_brakeForce);
    type.Field("_body", &SimpleCarController::_body);
    type.Field("_centerOfMass", &SimpleCarController::_centerOfMass);
    type.Field("_driveWheel", &SimpleCarController::_driveWheel);
    type.Field("SpeedText", &SimpleCarController::SpeedText);
    type.Field("BoostValue", &SimpleCarController::BoostValue);
    type.Field("ConstDownForceValue", &SimpleCarController::ConstDownForceValue);
    type.Field("Topspeed", &SimpleCarController::Topspeed);
    type.Field("SpeedType", &SimpleCarController::SpeedType);
    type.Method("Initialize", &SimpleCarController::Initialize);
}

namespace {
// Multiplied by the physics step this is the slerp fraction: with a 0.02 s step, each step covers
// 0.2 of the rotation still left.
constexpr float kTurnRate = 10;
}

void SimpleCarController::Start() {
    Initialize();
}

void SimpleCarController::OnEnable() {
    ResetPlacement();
}

void SimpleCarController::Initialize() {
    ResetPlacement();
    if (_body && _centerOfMass) {
        // Automatic mode goes off first so that the value set next is the one that counts.
        // localPosition is relative to the marker's parent, so it matches the body's space when
        // the marker is its direct child.
        _body->automaticCenterOfMass = false;
        _body->centerOfMass = _centerOfMass->localPosition();
    }
    _joystick = platform::FindObjectOfType<platform::Joystick>();
    MovementEnabled = true;
}

void SimpleCarController::ResetPlacement() {
    if (_body) _body->SetVelocity(Vector3(0));
    transform().SetLocalPosition(Vector3(0));
    transform().SetLocalRotation(platform::Quaternion(1, 0, 0, 0));
}

void SimpleCarController::Update() {
    if (!MovementEnabled) return;
    _boost = platform::Input::GetMouseButton(0);
    if (platform::Input::GetMouseButtonUp(0)) {
        _boost = false;
        _needBrake = true;
    }
    if (platform::Input::GetMouseButtonDown(0)) _needResetBrake = true;
    // Called even without a SpeedText, because this call is also what enforces the cap.
    const float speed = CapSpeed();
    if (SpeedText)
        SpeedText->text = speed > 1 ? std::to_string(static_cast<int>(std::floor(speed))) : std::string();
}

float SimpleCarController::CapSpeed() {
    if (!_body) return 0;
    const float factor = ::SpeedFactor(SpeedType);
    const Vector3 velocity = _body->velocity();
    const float speed = glm::length(velocity) * factor;
    // Scaling keeps the direction: at 250 with a Topspeed of 200 the velocity is multiplied by
    // 0.8.
    if (speed > Topspeed) _body->SetVelocity(velocity * (Topspeed / speed));
    return speed;
}

void SimpleCarController::FixedUpdate() {
    if (!MovementEnabled || !_body) return;
    int grounded = 0;
    for (const auto& wheel : _driveWheel)
        if (wheel && wheel->isGrounded()) ++grounded;
    Turn();
    Drive(grounded);
    _body->AddForce(transform().up() * ConstDownForceValue);
}

void SimpleCarController::Turn() {
    if (!_joystick) return;
    const platform::Vector2 input = _joystick->Direction();
    // A centred stick gives no direction to look along, so the car keeps its heading.
    if (input == platform::Vector2(0)) return;
    const platform::Quaternion facing = platform::math::LookRotation(Vector3(input.x, 0, input.y));
    transform().SetRotation(
        glm::slerp(transform().rotation(), facing, platform::Time::fixedDeltaTime() * kTurnRate));
}

void SimpleCarController::Drive(int groundedWheels) {
    // Braking wins over boosting. After a release and a new press within one step, this step
    // brakes and the next one clears the brake torque and drives.
    if (_needBrake) {
        for (const auto& wheel : _driveWheel) {
            if (!wheel) continue;
            wheel->motorTorque = 0;
            wheel->brakeTorque = _brakeForce;
        }
        // In the air the car keeps its momentum and only the wheels are braked.
        if (groundedWheels > 0) _body->SetVelocity(Vector3(0));
        _needBrake = false;
    } else if (_boost) {
        if (_needResetBrake) {
            _needResetBrake = false;
            for (const auto& wheel : _driveWheel)
                if (wheel) wheel->brakeTorque = 0;
        }
        for (const auto& wheel : _driveWheel)
            if (wheel) wheel->motorTorque = _movementSpeed;
        _body->AddForce(transform().forward() * BoostValue);
    }
}
