#include "vehicles/vantor_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/level_links.h"
#include "platform/app/engine.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/reflect/registry.h"
#include "platform/reflect/template.h"
#include "vehicles/ai_car_controller.h"
#include "vehicles/round_access.h"
#include "vehicles/vantor_wheel_effects.h"
#include "vehicles/vehicle_data.h"
#include "vehicles/vehicle_handling.h"

using platform::Vector3;
using platform::WheelCollider;
using platform::WheelHit;

VANTOR_REGISTER_COMPONENT(VantorController) {
    type.Field("m_CarDriveType", &VantorController::m_CarDriveType);
    type.Field("m_CentreOfMassOffset", &VantorController::m_CentreOfMassOffset);
    type.Field("m_MaximumSteerAngle", &VantorController::m_MaximumSteerAngle);
    type.Field("m_SteerHelper", &VantorController::m_SteerHelper);
    type.Field("m_TractionControl", &VantorController::m_TractionControl);
    type.Field("m_FullTorqueOverAllWheels", &VantorController::m_FullTorqueOverAllWheels);
    type.Field("m_ReverseTorque", &VantorController::m_ReverseTorque);
    type.Field("m_MaxHandbrakeTorque", &VantorController::m_MaxHandbrakeTorque);
    type.Field("m_Downforce", &VantorController::m_Downforce);
    type.Field("m_SpeedType", &VantorController::m_SpeedType);
    type.Field("m_Topspeed", &VantorController::m_Topspeed);
    type.Field("m_SlipLimit", &VantorController::m_SlipLimit);
    type.Field("m_BrakeTorque", &VantorController::m_BrakeTorque);
    type.Field("CarID", &VantorController::CarID);
    type.Method("StopCarAndLockMovement", &VantorController::StopCarAndLockMovement);
    type.Method("UnlockMovement", &VantorController::UnlockMovement);
}

namespace {

// A yaw change of this much or more within one step gets no steering assist.
constexpr float kSteerHelperMaxYawStep = 10;
constexpr float kMovingForwardSpeed = 5;
constexpr float kMovingForwardMaxAngle = 50;
constexpr float kLockedMotorTorque = 0.0001f;
// Metres a car put back on its wheels is lifted, so that its wheels do not start in the ground.
constexpr float kUprightLift = 0.6f;

// Wheels 0 and 1 steer, and 2 and 3 take the handbrake. The result is not checked for null;
// Initialize accepts only a body whose HasWheels is true.
WheelCollider* WheelAt(const VehicleData& data, int index) {
    return data.WheelColliders[static_cast<std::size_t>(index)].get();
}

// The ground contact of a wheel; an empty hit (no slip, zero normal) while it is in the air.
WheelHit GroundHit(const WheelCollider& wheel) {
    WheelHit hit;
    wheel.GetGroundHit(hit);
    return hit;
}

// The share of the motor torque that wheel index receives under a drive type.
float DriveShare(VantorDriveType type, int index) {
    switch (type) {
        case VantorDriveType::FrontWheelDrive:
            return index < 2 ? 0.5f : 0.0f;
        case VantorDriveType::RearWheelDrive:
            return index < 2 ? 0.0f : 0.5f;
        case VantorDriveType::FourWheelDrive:
            break;
    }
    return 0.25f;
}

}  // namespace

void VantorController::Awake() {
    _body = GetComponent<platform::RigidBody>();
}

::VehicleData* VantorController::Initialize(const platform::TemplateRef& gameObject,
                                            AICarController* aICarController) {
    _aICarController = aICarController;
    platform::GameObject* body = platform::Instantiate(gameObject, &transform());
    ::VehicleData* data = body ? body->GetComponent<::VehicleData>() : nullptr;
    if (!data || !data->HasWheels()) {
        platform::Debug::LogError("car body template '" + gameObject.path() +
                                  (data ? "' does not name four wheel colliders" : "' has no VehicleData"));
        if (body) platform::Destroy(body);
        return nullptr;
    }
    VehicleData = data;
    if (!_body) _body = GetComponent<platform::RigidBody>();
    if (const auto* handling = body->GetComponent<VehicleHandling>()) handling->ApplyTo(*this, _body.get());
    _wheelBody = WheelAt(*data, 0)->attachedRigidbody();
    if (platform::RigidBody* wheelBody = _wheelBody.get()) {
        wheelBody->automaticCenterOfMass = false;
        wheelBody->centerOfMass = m_CentreOfMassOffset;
    }
    m_MaxHandbrakeTorque = std::numeric_limits<float>::max();
    m_CurrentTorque = m_FullTorqueOverAllWheels - m_TractionControl * m_FullTorqueOverAllWheels;
    spawnRotation = transform().localRotation();
    return data;
}

void VantorController::Move(float steering, float accel, float footbrake, float handbrake) {
    if (_lockedMovement || !VehicleData || !_body) return;
    PlaceWheelMeshes();
    steering = std::clamp(steering, -1.0f, 1.0f);
    // Drivers may pass one signed value for both pedals: -0.4 becomes throttle 0 here and brake
    // 0.4 on the next line.
    AccelInput = accel = std::clamp(accel, 0.0f, 1.0f);
    BrakeInput = footbrake = -std::clamp(footbrake, -1.0f, 0.0f);
    handbrake = std::clamp(handbrake, 0.0f, 1.0f);

    m_SteerAngle = steering * m_MaximumSteerAngle;
    WheelAt(*VehicleData, 0)->steerAngle = m_SteerAngle;
    WheelAt(*VehicleData, 1)->steerAngle = m_SteerAngle;

    SteerHelper();
    ApplyDrive(accel, footbrake);
    CapSpeed();
    // Has to follow ApplyDrive, which writes the brake torque of all four wheels and would erase
    // this one. That same write releases the handbrake on a step that passes 0.
    if (handbrake > 0) {
        const float torque = handbrake * m_MaxHandbrakeTorque;
        WheelAt(*VehicleData, 2)->brakeTorque = torque;
        WheelAt(*VehicleData, 3)->brakeTorque = torque;
    }
    AddDownForce();
    CheckForWheelSpin();
    TractionControl();
}

void VantorController::PlaceWheelMeshes() {
    // The meshes are only drawn: nothing reads where they are.
    if (!platform::Engine::Presented()) return;
    for (int i = 0; i < 4; ++i) {
        platform::Transform* mesh = VehicleData->WheelMeshes[static_cast<std::size_t>(i)].get();
        if (!mesh) continue;
        Vector3 position;
        platform::Quaternion rotation;
        WheelAt(*VehicleData, i)->GetWorldPose(position, rotation);
        mesh->SetPositionAndRotation(position, rotation);
    }
}

void VantorController::SteerHelper() {
    for (int i = 0; i < 4; ++i) {
        // One wheel in the air cancels the assist and leaves m_OldRotation as it was, so the first
        // grounded step compares with the yaw from before the jump.
        if (GroundHit(*WheelAt(*VehicleData, i)).normal == Vector3(0)) return;
    }
    const float yaw = transform().eulerAngles().y;
    // Besides sudden spins, this filters the wrap of the yaw angle: from 359 to 1 the difference
    // reads 358, so that step is skipped and only the stored yaw is updated.
    if (std::abs(m_OldRotation - yaw) < kSteerHelperMaxYawStep) {
        // With m_SteerHelper at 0.5, a yaw change from 30 to 34 turns the velocity by 2 degrees.
        const float turn = (yaw - m_OldRotation) * m_SteerHelper;
        _body->SetVelocity(platform::math::AngleAxis(turn, platform::math::Up()) * _body->velocity());
    }
    m_OldRotation = yaw;
}

void VantorController::ApplyDrive(float accel, float brake) {
    // Every wheel is written: an undriven wheel keeps no torque from an earlier reverse, which would
    // pull against the driven pair from then on.
    const float thrust = accel * m_CurrentTorque;
    for (int i = 0; i < 4; ++i)
        WheelAt(*VehicleData, i)->motorTorque = DriveShare(m_CarDriveType, i) * thrust;
    const bool movingForwards =
        CurrentSpeed() > kMovingForwardSpeed &&
        platform::math::Angle(transform().forward(), _body->velocity()) < kMovingForwardMaxAngle;
    for (int i = 0; i < 4; ++i) {
        WheelCollider& wheel = *WheelAt(*VehicleData, i);
        if (movingForwards) {
            wheel.brakeTorque = m_BrakeTorque * brake;
        } else if (brake > 0) {
            wheel.brakeTorque = 0;
            wheel.motorTorque = -m_ReverseTorque * brake;
        } else {
            // A brake applied while moving would otherwise stay on once a knock or a wall has slowed
            // the car below the moving-forwards speed, holding it still under full throttle.
            wheel.brakeTorque = 0;
        }
    }
}

void VantorController::CapSpeed() {
    const Vector3 velocity = _body->velocity();
    const float speed = glm::length(velocity);
    const float factor = SpeedFactor(m_SpeedType);
    // Dividing by factor brings the limit back to the velocity's own unit. The direction is kept:
    // at 250 with a limit of 200 the velocity shrinks to 0.8 of itself.
    if (speed * factor > m_Topspeed) _body->SetVelocity(velocity * (m_Topspeed / factor / speed));
}

void VantorController::AddDownForce() {
    platform::RigidBody* wheelBody = WheelBody();
    if (!wheelBody) return;
    wheelBody->AddForce(-transform().up() * m_Downforce * glm::length(wheelBody->velocity()));
}

// The search up the hierarchy runs again only when the body found last is gone or inactive: the
// objects between the wheels and their body do not change while the car drives.
platform::RigidBody* VantorController::WheelBody() {
    platform::RigidBody* body = _wheelBody.get();
    if (!body || !body->isActiveAndEnabled()) {
        _wheelBody = WheelAt(*VehicleData, 0)->attachedRigidbody();
        body = _wheelBody.get();
    }
    return body;
}

void VantorController::CheckForWheelSpin() {
    for (int i = 0; i < 4; ++i) {
        const WheelHit hit = GroundHit(*WheelAt(*VehicleData, i));
        VantorWheelEffects* effects = VehicleData->WheelEffects[static_cast<std::size_t>(i)].get();
        if (!effects) continue;
        if (std::abs(hit.forwardSlip) >= m_SlipLimit || std::abs(hit.sidewaysSlip) >= m_SlipLimit)
            effects->EmitTyreSmoke();
        else
            effects->WheelGripped();
    }
}

void VantorController::TractionControl() {
    // Only driven wheels are checked: 2 to 3 for rear drive, 0 to 1 for front drive, 0 to 3 for
    // four wheels.
    const int first = m_CarDriveType == VantorDriveType::RearWheelDrive ? 2 : 0;
    const int last = m_CarDriveType == VantorDriveType::FrontWheelDrive ? 1 : 3;
    for (int i = first; i <= last; ++i) {
        // The wheel collider reports slip as negative while the wheel spins faster than the ground;
        // traction control acts on that wheelspin, so it reads the slip with the opposite sign.
        AdjustTorque(-GroundHit(*WheelAt(*VehicleData, i)).forwardSlip);
    }
}

// Runs once per driven wheel on the one shared torque, so four slipping wheels take off 40 *
// m_TractionControl in a step. The torque can dip just below zero: with a setting of 0.5, 3 falls
// to -2, and the next call raises it again because the test needs 0 or more.
void VantorController::AdjustTorque(float forwardSlip) {
    if (forwardSlip >= m_SlipLimit && m_CurrentTorque >= 0) {
        m_CurrentTorque -= 10 * m_TractionControl;
    } else {
        m_CurrentTorque = std::min(m_CurrentTorque + 10 * m_TractionControl, m_FullTorqueOverAllWheels);
    }
}

void VantorController::StopCarAndLockMovement() {
    // Set even without a body, so a car locked early stays locked once Initialize attaches one.
    _lockedMovement = true;
    if (VehicleData) {
        for (const auto& wheel : VehicleData->WheelColliders) {
            if (!wheel) continue;
            wheel->motorTorque = kLockedMotorTorque;
            wheel->brakeTorque = m_MaxHandbrakeTorque;
        }
    }
    SetStill();
}

void VantorController::UnlockMovement() {
    _lockedMovement = false;
    if (!VehicleData) return;
    // Only the brakes need releasing here; the next Move sets the drive again.
    for (const auto& wheel : VehicleData->WheelColliders)
        if (wheel) wheel->brakeTorque = 0;
}

void VantorController::SetStill() {
    if (!_body) return;
    _body->SetVelocity(Vector3(0));
    _body->SetAngularVelocity(Vector3(0));
}

// newParent only supplies a position; the car is not re-parented to it.
void VantorController::ResetPosition(platform::Transform* newParent) {
    if (!newParent) return;
    transform().SetPosition(newParent->position());
    transform().SetLocalRotation(spawnRotation);
    SetStill();
    round_access::SpawnRespawnFX(newParent->position());
}

void VantorController::ResetPosition() {
    SafeZonesLink* zones = round_access::ZoneController();
    if (!zones) return;
    transform().SetPosition(zones->CurrentSafeZoneRespawnPosition());
    transform().SetLocalRotation(spawnRotation);
    if (AICarController* ai = _aICarController.get())
        ai->RespawnAroundTargetZone(zones->CurrentSafeZonePosition());
    SetStill();
    round_access::SpawnRespawnFX(transform().position());
}

void VantorController::PutUpright() {
    platform::Transform& car = transform();
    // The heading is the nose's direction over the ground, or the roof's for a car on its nose.
    Vector3 heading = car.forward();
    if (glm::length(Vector3(heading.x, 0, heading.z)) < 0.1f) heading = car.up();
    const float yaw = std::atan2(heading.x, heading.z) * platform::math::kRadToDeg;
    car.SetPositionAndRotation(car.position() + Vector3(0, kUprightLift, 0),
                               platform::math::Euler(0, yaw, 0));
    SetStill();
}

float VantorController::CurrentSpeed() const {
    // Miles per hour whatever m_SpeedType says; the moving-forwards test and the driver's reverse
    // limit rely on that.
    return _body ? glm::length(_body->velocity()) * MPH_FACTOR : 0.0f;
}
