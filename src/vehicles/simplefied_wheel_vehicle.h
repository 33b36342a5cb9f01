// SimplefiedWheelVehicle: the simplest one-finger car. While the pointer is held a force pushes the
// body forwards, otherwise one pushes it backwards (a car at rest then rolls back); the joystick's
// horizontal axis turns the body by that many degrees per physics step. Its signed forward speed
// (km/h) shows on SpeedText. No round flow uses it. Main thread.
#pragma once

#include "platform/object/component.h"
#include "platform/object/object.h"

namespace platform {
class Joystick;
class RigidBody;
class TextMesh3D;
}  // namespace platform

class SimplefiedWheelVehicle final : public platform::Component {
public:
    platform::Ref<platform::RigidBody> _rb;
    platform::Ref<platform::Joystick> Joystick;
    bool handbrake = false;
    bool _movementEnabled = false;
    float MoveSpeed = 1;
    float _addBoostForce = 20;
    float BreakForce = 0;
    float downforce = 0;
    float speed = 0;
    platform::Ref<platform::TextMesh3D> SpeedText;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void ShowSpeed();
};
