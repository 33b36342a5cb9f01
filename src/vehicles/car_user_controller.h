// CarUserController: the player's car, driven with one finger. Holding the pointer anywhere
// accelerates along ForwardSpeedAcceleration (a factor of the hold time); the joystick's horizontal
// axis turns the car about its up axis. Every physics step it probes the ground from the wheels,
// the roof and the sides ("Map" and "Ramps" only), then sets the body's velocity along the nose
// (an arcade model: wheels are contact sensors, WheelController). A car on its roof or side is put
// upright after WaitForResettingPosition; a car that falls into a floor volume is hidden and put
// back at the zone controller's reset position after WaitFloorReset, both timed by the game
// screen's respawn timer.
//
// Callers: the zone controller locks the car at the end of every zone cycle
// (LockMovementAndStop) and unlocks it at the next (UnlockMovement); the floor volume calls
// ResetPosFloor; the game screen's reset button calls ResetPos. The car shows the reset button and
// enables its joystick while it can be driven, and hides and disables them while locked or fallen.
// Input and driving stop while the game is over, the car is locked or a recovery is pending. Main
// thread, fixed step for driving.
#pragma once

#include <vector>

#include "platform/anim/animation_curve.h"
#include "platform/object/component.h"
#include "platform/object/math.h"
#include "platform/object/object.h"

namespace platform {
class GameObject;
class Joystick;
class RigidBody;
class Transform;
}  // namespace platform
class WheelController;

class CarUserController final : public platform::Component {
public:
    static constexpr float ACCELERATION_PAUSE_AFTER_LANDING = 0.1f;

    // Steering input; the first joystick in the scene when not set.
    platform::Ref<platform::Joystick> Joystick;
    // Degrees per second per unit of stick, normal and hard steering.
    float CarRotationSense = 10;
    float CarRotationSenseBrake = 10;
    // Car data (0 until the car template sets them).
    // Stick magnitude above which steering is hard (turn faster, drive at ForwardBrakeSpeed).
    float AngleForBrake = 0;
    // Acceleration factor by hold time; keys (0,0) (1,0.2) (2,0.5) (3,1), flat tangents.
    platform::AnimationCurve ForwardSpeedAcceleration{
        {{0, 0, 0, 0}, {1, 0.2f, 0, 0}, {2, 0.5f, 0, 0}, {3, 1, 0, 0}}};
    float AccelarationTime = 3;
    float MaxAcceleration = 1;
    // Speed scales: velocity = nose × scale × factor × physics step (normal), nose × scale × step
    // (hard steering), nose × ForwardAirSpeed at take-off.
    float ForwardSpeedDt = 0;
    float ForwardBrakeSpeed = 0;
    float ForwardAirSpeed = 0;
    // Newtons, downwards, every controlled physics step.
    float DownForce = 100;
    // One per wheel; also the ground probe origins.
    std::vector<platform::Ref<WheelController>> whellControllers;
    float RaycastToMapDistance = 2;
    float RoofRaycastToMapDistance = 2;
    platform::Ref<platform::Transform> RoofDetector;
    platform::Ref<platform::Transform> LeftDetector;
    platform::Ref<platform::Transform> RightDetector;
    // Optional: its local position becomes the body's centre of mass.
    platform::Ref<platform::Transform> CenterOfMass;
    float WaitForResettingPosition = 2;
    float WaitFloorReset = 2;
    // The visible body, hidden while a fallen car waits.
    platform::Ref<platform::GameObject> Proxy;

    // State (read by the round's tests and tools).
    platform::Vector3 _spawnPosition{0};
    platform::Quaternion _spawnRotation{1, 0, 0, 0};
    bool _run = false;
    float _driveTime = 0;
    float _acceleration = 0;
    bool _inAir = false;
    int groundedWhells = 0;
    int _groundedWhellsRaycast = 0;
    bool _canAccelerate = true;
    bool _lockedMovement = false;
    bool _resettingRotation = false;
    bool _resettingFloor = false;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void LockMovementAndStop();
    void UnlockMovement();
    // Velocity and angular velocity to zero.
    void Stop();
    // The reset button: at the reset position facing the active zone, recoveries cleared.
    void ResetPos();
    // The floor volume: hide, count as outside, put back after WaitFloorReset.
    void ResetPosFloor();
    void ResetToSpawnPosition();

    platform::RigidBody* body() const { return _body.get(); }

    // Internal steps, public for the tests that drive them one by one.
    void ResettingRotation();
    void ResettingRotationWithTimer();
    void ResettingFloor();
    void ApplyMovement(bool previousInAirState);
    void InAir();
    void DropToGround();
    void ResetAcceleration();

private:
    bool Controlled() const;
    // Turns about the car's own up axis; positive turns right.
    void Turn(float degrees);
    void SetForwardVelocity(float speed);
    void PlaceAtResetPosition();
    // The reset button and the steering stick.
    void ShowControls(bool show);
    platform::Routine ResetAccelerationLater();
    void StartRecoveryTimer(float seconds, void (CarUserController::*recovery)());
    platform::Routine RecoverLater(float seconds, void (CarUserController::*recovery)());

    platform::Ref<platform::RigidBody> _body;
    int _mapMask = 0;
    platform::RoutineHandle _recoveryRoutine;
};
