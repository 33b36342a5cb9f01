/*
 * Turns held input into velocity and recovers the car when it tips over or falls. Update samples
 * the pointer into _run and _acceleration; FixedUpdate probes the map, then either starts a
 * recovery or lets ApplyMovement steer and drive. Controlled gates both, so a lock holds until
 * UnlockMovement, and a recovery flag until UnlockMovement, ResetPos or the timed recovery step
 * clears it. Start must run first, since it supplies the body, the spawn pose and the ray mask.
 */
#include "vehicles/car_user_controller.h"

#include <cmath>

#include "core/game_manager.h"
#include "core/level_links.h"
#include "platform/input/input.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/object/layers.h"
#include "platform/object/scene_manager.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/reflect/registry.h"
#include "platform/time/time.h"
#include "platform/ui/joystick.h"
#include "vehicles/round_access.h"
#include "vehicles/wheel_controller.h"

using platform::Vector3;

VANTOR_REGISTER_COMPONENT(CarUserController) {
    type.Field("Joystick", &CarUserController::Joystick);
    type.Field("CarRotationSense", &CarUserController::CarRotationSense);
    type.Field("CarRotationSenseBrake", &CarUserController::CarRotationSenseBrake);
    type.Field("AngleForBrake", &CarUserController::AngleForBrake);
    type.Field("ForwardSpeedAcceleration", &CarUserController::ForwardSpeedAcceleration);
    type.Field("AccelarationTime", &CarUserController::AccelarationTime);
    type.Field("MaxAcceleration", &CarUserController::MaxAcceleration);
    type.Field("ForwardSpeedDt", &CarUserController::ForwardSpeedDt);
    type.Field("ForwardBrakeSpeed", &CarUserController::ForwardBrakeSpeed);
    type.Field("ForwardAirSpeed", &CarUserController::ForwardAirSpeed);
    type.Field("DownForce", &CarUserController::DownForce);
    type.Field("whellControllers", &CarUserController::whellControllers);
    type.Field("RaycastToMapDistance", &CarUserController::RaycastToMapDistance);
    type.Field("RoofRaycastToMapDistance", &CarUserController::RoofRaycastToMapDistance);
    type.Field("RoofDetector", &CarUserController::RoofDetector);
    type.Field("LeftDetector", &CarUserController::LeftDetector);
    type.Field("RightDetector", &CarUserController::RightDetector);
    type.Field("CenterOfMass", &CarUserController::CenterOfMass);
    type.Field("WaitForResettingPosition", &CarUserController::WaitForResettingPosition);
    type.Field("WaitFloorReset", &CarUserController::WaitFloorReset);
    type.Field("Proxy", &CarUserController::Proxy);
    type.Method("LockMovementAndStop", &CarUserController::LockMovementAndStop);
    type.Method("UnlockMovement", &CarUserController::UnlockMovement);
    type.Method("Stop", &CarUserController::Stop);
    type.Method("ResetPos", &CarUserController::ResetPos);
    type.Method("ResetPosFloor", &CarUserController::ResetPosFloor);
    type.Method("ResetToSpawnPosition", &CarUserController::ResetToSpawnPosition);
}

void CarUserController::Start() {
    _body = GetComponent<platform::RigidBody>();
    _spawnPosition = transform().position();
    _spawnRotation = transform().rotation();
    if (!Joystick) Joystick = platform::FindObjectOfType<platform::Joystick>();
    if (_body && CenterOfMass) {
        _body->automaticCenterOfMass = false;
        _body->centerOfMass = CenterOfMass->localPosition();
    }
    // Objects on other layers are invisible to the probes, so they count neither as ground nor as
    // a sign of a tipped car.
    _mapMask = platform::LayerMask::GetMask("Map", "Ramps");
}

bool CarUserController::Controlled() const {
    const GameManager* gameManager = GameManager::Instance();
    const bool gameOver = gameManager && gameManager->GameOver;
    return !gameOver && !_lockedMovement && !_resettingRotation && !_resettingFloor;
}

void CarUserController::Update() {
    if (!Controlled()) return;
    if (platform::Input::GetMouseButton(0)) {
        _run = true;
        if (_canAccelerate) {
            // The hold time stands still while _canAccelerate is false, so a landing pause does
            // not advance the curve. With the defaults a 2 s hold gives 0.5, and from 3 s on
            // MaxAcceleration gives 1.
            _driveTime += platform::Time::deltaTime();
            _acceleration = _driveTime < AccelarationTime ? ForwardSpeedAcceleration.Evaluate(_driveTime)
                                                          : MaxAcceleration;
        }
    } else {
        _run = false;
        _driveTime = 0;
    }
}

void CarUserController::FixedUpdate() {
    if (!Controlled() || !_body) return;
    groundedWhells = 0;
    _groundedWhellsRaycast = 0;
    // Saved before ApplyMovement can change _inAir, so take-off and landing show as a difference.
    const bool previousInAirState = _inAir;
    for (const auto& wheel : whellControllers) {
        if (!wheel) continue;
        platform::Transform& origin = wheel->transform();
        if (platform::Physics::Raycast(origin.position(), -origin.up(), RaycastToMapDistance, _mapMask))
            ++_groundedWhellsRaycast;
    }
    // Map geometry close above the roof means the car lies upside down. Returning here leaves the
    // body to physics, without drive velocity or DownForce, while the recovery waits.
    if (RoofDetector && platform::Physics::Raycast(RoofDetector->position(), RoofDetector->up(),
                                                   RoofRaycastToMapDistance, _mapMask)) {
        ResettingRotation();
        return;
    }
    groundedWhells += _groundedWhellsRaycast;
    if (_groundedWhellsRaycast == 0) {
        // The sides are probed only when no wheel ray finds the map, so driving upright along a
        // wall does not start a recovery.
        const bool left =
            LeftDetector && platform::Physics::Raycast(LeftDetector->position(), -LeftDetector->right(),
                                                       RoofRaycastToMapDistance, _mapMask);
        const bool right = !left && RightDetector &&
                           platform::Physics::Raycast(RightDetector->position(), RightDetector->right(),
                                                      RoofRaycastToMapDistance, _mapMask);
        if (left || right) {
            ResettingRotation();
            return;
        }
    }
    ApplyMovement(previousInAirState);
    _body->AddForce(Vector3(0, -DownForce, 0));
}

// _inAir is updated only while _run is set, so releasing the pointer in flight keeps the car in
// its air state, still steerable, until the pointer is held again.
void CarUserController::ApplyMovement(bool previousInAirState) {
    const float steer = Joystick ? Joystick->Horizontal() : 0.0f;
    const float step = platform::Time::fixedDeltaTime();
    if (_run) {
        // Contacts are added to the ray hits already counted, so four wheels sensed both ways give
        // 8. The sum is only tested for zero here: the car is airborne when neither kind of
        // sensing finds anything.
        for (const auto& wheel : whellControllers)
            if (wheel && wheel->Hit) ++groundedWhells;
        if (groundedWhells == 0) {
            _inAir = true;
            // Once per flight: every airborne step would flood the log.
            if (!previousInAirState) InAir();
        } else {
            _inAir = false;
            if (previousInAirState) DropToGround();
        }
        // A single ray hit or contact ends the air state, but steering and driving on the ground
        // take ray hits from at least two wheels.
        if (!_inAir && _groundedWhellsRaycast > 1) {
            if (std::abs(steer) > AngleForBrake) {
                Turn(steer * step * CarRotationSenseBrake);
                if (_canAccelerate) SetForwardVelocity(ForwardBrakeSpeed * step);
            } else {
                Turn(steer * step * CarRotationSense);
                // The product is the velocity itself, not an increment, so the fixed step is just
                // a scale: ForwardSpeedDt 1000, factor 0.5 and a 0.02 s step give 10 m/s. Changing
                // the step changes the speed.
                if (_canAccelerate) SetForwardVelocity(ForwardSpeedDt * _acceleration * step);
            }
        }
    }
    if (_inAir) {
        Turn(steer * step * CarRotationSense);
        // Set on the take-off step only; later steps leave the flight path to physics.
        // ForwardAirSpeed is not scaled by the step.
        if (_inAir != previousInAirState && _canAccelerate) SetForwardVelocity(ForwardAirSpeed);
    }
}

void CarUserController::Turn(float degrees) {
    transform().Rotate(Vector3(0, degrees, 0));
}

// Replaces the whole velocity, so sideways slide and vertical motion that is not along the nose
// are lost.
void CarUserController::SetForwardVelocity(float speed) {
    _body->SetVelocity(transform().forward() * speed);
}

void CarUserController::InAir() {
    platform::Debug::LogDebug("in air");
}

// Holds back the drive velocity for the pause, about five steps of 0.02 s, so the body keeps the
// motion physics gives it on landing; steering goes on.
void CarUserController::DropToGround() {
    _canAccelerate = false;
    platform::Debug::LogDebug("drop to ground");
    StartRoutine(ResetAccelerationLater());
}

platform::Routine CarUserController::ResetAccelerationLater() {
    co_await platform::WaitForSeconds{ACCELERATION_PAUSE_AFTER_LANDING};
    ResetAcceleration();
}

void CarUserController::ResetAcceleration() {
    _canAccelerate = true;
}

void CarUserController::LockMovementAndStop() {
    _lockedMovement = true;
    Stop();
    ShowControls(false);
}

// Clears the recovery flags along with the lock and makes the body dynamic in case ResetPosFloor
// froze it; otherwise the car could not be driven.
void CarUserController::UnlockMovement() {
    _lockedMovement = _resettingRotation = _resettingFloor = false;
    if (_body) _body->isKinematic = false;
    _canAccelerate = true;
    ShowControls(true);
}

void CarUserController::ShowControls(bool show) {
    round_access::ShowResetButton(show);
    // The steering stick takes presses only while the car can be driven, so a tap elsewhere in the
    // game (the main screen's tap to start) is not swallowed by it.
    if (Joystick) Joystick->SetEnabled(show);
}

void CarUserController::Stop() {
    if (!_body) return;
    _body->SetVelocity(Vector3(0));
    _body->SetAngularVelocity(Vector3(0));
}

void CarUserController::ResettingRotation() {
    if (_resettingRotation || _resettingFloor) return;
    _resettingRotation = true;
    StartRecoveryTimer(WaitForResettingPosition, &CarUserController::ResettingRotationWithTimer);
}

// The position is kept, but the rotation is the one recorded in Start, so the heading returns to
// the starting one too.
void CarUserController::ResettingRotationWithTimer() {
    if (_body) _body->isKinematic = false;
    Stop();
    transform().SetRotation(_spawnRotation);
    _resettingRotation = _resettingFloor = false;
    _canAccelerate = true;
}

// Checks only _resettingFloor, so a car waiting to be put upright can still enter this recovery.
// The kinematic body stops falling during the wait, and leaving the zone keeps the hidden car from
// counting as inside.
void CarUserController::ResetPosFloor() {
    if (_resettingFloor) return;
    ShowControls(false);
    _resettingFloor = true;
    if (_body) _body->isKinematic = true;
    if (Proxy) Proxy->SetActive(false);
    round_access::LeaveSafeZone(gameObject());
    StartRecoveryTimer(WaitFloorReset, &CarUserController::ResettingFloor);
}

// The body turns dynamic only after the car is placed. Both flags are cleared, since a tip-over
// may have been pending when the car fell.
void CarUserController::ResettingFloor() {
    ShowControls(true);
    PlaceAtResetPosition();
    Stop();
    if (Proxy) Proxy->SetActive(true);
    round_access::SpawnRespawnFX(_spawnPosition);
    if (_body) _body->isKinematic = false;
    _resettingRotation = _resettingFloor = false;
    _canAccelerate = true;
}

// Acts at once, without a timer. With no zone controller the car stays where it is but is still
// stopped and its recovery flags cleared.
void CarUserController::ResetPos() {
    PlaceAtResetPosition();
    Stop();
    round_access::SpawnRespawnFX(_spawnPosition);
    _resettingRotation = _resettingFloor = false;
    if (_body) _body->isKinematic = false;
    _canAccelerate = true;
}

void CarUserController::PlaceAtResetPosition() {
    SafeZonesLink* zones = round_access::ZoneController();
    if (!zones) return;
    // The position goes first, because LookAt works out the heading from where the car stands.
    transform().SetPosition(zones->GetResetPosition());
    transform().LookAt(zones->GetRealCurrentZone());
    round_access::CutLevelCamera();
}

void CarUserController::ResetToSpawnPosition() {
    if (_body) _body->SetVelocity(Vector3(0));
    transform().SetPositionAndRotation(_spawnPosition, _spawnRotation);
}

void CarUserController::StartRecoveryTimer(float seconds, void (CarUserController::*recovery)()) {
    // The callback may run after the car is gone, so it goes through a Ref and skips the recovery
    // when that gives null.
    platform::Ref<CarUserController> self(this);
    auto callback = [self, recovery] {
        if (CarUserController* car = self.get()) (car->*recovery)();
    };
    // Without a game screen (bare scenes) the car times its recovery itself.
    StopRoutine(_recoveryRoutine);
    _recoveryRoutine = {};
    // False means no screen timer took the callback, so a routine here runs the same recovery;
    // starting one regardless would run it twice.
    if (!round_access::RunRespawnTimer(seconds, callback))
        _recoveryRoutine = StartRoutine(RecoverLater(seconds, recovery));
}

platform::Routine CarUserController::RecoverLater(float seconds, void (CarUserController::*recovery)()) {
    co_await platform::WaitForSeconds{seconds};
    (this->*recovery)();
}
