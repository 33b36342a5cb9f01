/*
 * Update turns the pointer into _movementEnabled once per frame, and FixedUpdate reads it to
 * choose which force pushes the body. The physics step also measures the speed, refreshes the text
 * and turns the transform directly instead of applying torque. Without a RigidBody on the same
 * object the whole step is skipped.
 */
#include "vehicles/simplefied_wheel_vehicle.h"

#include <cmath>
#include <string>

#include "platform/input/input.h"
#include "platform/object/game_object.h"
#include "platform/object/scene_manager.h"
#include "platform/physics/rigid_body.h"
#include "platform/reflect/registry.h"
#include "platform/ui/joystick.h"
#include "platform/ui/text_mesh_3d.h"

using platform::Vector3;

VANTOR_REGISTER_COMPONENT(SimplefiedWheelVehicle) {
    type.Field("Joystick", &SimplefiedWheelVehicle::Joystick);
    type.Field("MoveSpeed", &SimplefiedWheelVehicle::MoveSpeed);
    type.Field("_addBoostForce", &SimplefiedWheelVehicle::_addBoostForce);
    type.Field("BreakForce", &SimplefiedWheelVehicle::BreakForce);
    type.Field("downforce", &SimplefiedWheelVehicle::downforce);
    type.Field("SpeedText", &SimplefiedWheelVehicle::SpeedText);
}

namespace {
// Speeds within this band of 0 (km/h) show no number.
constexpr float kStillBand = 0.1f;
}  // namespace

void SimplefiedWheelVehicle::Start() {
    _rb = GetComponent<platform::RigidBody>();
    // A joystick already assigned is kept; the scene search is only a fallback, and with neither
    // the car drives straight.
    if (!Joystick) Joystick = platform::FindObjectOfType<platform::Joystick>();
}

void SimplefiedWheelVehicle::Update() {
    const bool held = platform::Input::GetMouseButton(0);
    handbrake = !held;
    _movementEnabled = held;
}

void SimplefiedWheelVehicle::FixedUpdate() {
    platform::RigidBody* body = _rb.get();
    if (!body) return;
    // The local z axis gives a signed speed, and 3.6 converts metres per second to km/h: 10
    // becomes 36, and sideways sliding adds nothing.
    speed = transform().InverseTransformDirection(body->velocity()).z * 3.6f;
    ShowSpeed();
    const float steer = Joystick ? Joystick->Horizontal() : 0.0f;
    transform().Rotate(Vector3(0, steer, 0));
    if (_movementEnabled)
        body->AddForce(transform().forward() * _addBoostForce);
    else
        body->AddForce(-transform().forward() * BreakForce);
    body->AddForce(-transform().up() * downforce);
}

void SimplefiedWheelVehicle::ShowSpeed() {
    if (!SpeedText) return;
    if (speed > kStillBand)
        SpeedText->text = std::to_string(static_cast<int>(std::floor(speed)));
    else if (speed >= -kStillBand)
        SpeedText->text.clear();
}
