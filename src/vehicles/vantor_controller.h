// VantorController: the physical car of every bot, on the bot's car object next to its RigidBody
// and VantorAIControl. It owns no wheels until Initialize attaches a car-body template (whose
// VehicleData names four wheel colliders); then Move, called by the driver once per physics step,
// turns steering, throttle, foot brake and handbrake into steer angles and wheel torques, with a
// steering assist (the velocity follows part of the body's yaw), traction control, a speed cap
// and speed-proportional down force, and reports wheel slip to the wheel effects.
//
// Callers: AICarController::Initialize (attach), VantorAIControl (Move every step), the zone
// controller (StopCarAndLockMovement / UnlockMovement at the ends and starts of zone cycles,
// CarID), the floor volume (ResetPosition after a fall). Move allocates nothing. Main thread.
#pragma once

#include <limits>

#include "platform/object/component.h"
#include "platform/object/math.h"
#include "platform/object/object.h"
#include "vehicles/vehicle_types.h"

namespace platform {
class RigidBody;
class TemplateRef;
class Transform;
}  // namespace platform
class AICarController;
class VehicleData;

class VantorController final : public platform::Component {
public:
    // Configuration (the bot shell's, or the attached body's VehicleHandling).
    VantorDriveType m_CarDriveType = VantorDriveType::FourWheelDrive;
    platform::Vector3 m_CentreOfMassOffset{0};
    float m_MaximumSteerAngle = 0;
    float m_SteerHelper = 0;
    float m_TractionControl = 0;
    float m_FullTorqueOverAllWheels = 0;
    float m_ReverseTorque = 0;
    // Overwritten by Initialize with the largest finite float.
    float m_MaxHandbrakeTorque = 0;
    float m_Downforce = 100;
    SpeedType m_SpeedType = SpeedType::MPH;
    float m_Topspeed = 200;
    float m_SlipLimit = 0;
    float m_BrakeTorque = 0;

    // State.
    platform::Ref<::VehicleData> VehicleData;
    platform::Ref<AICarController> _aICarController;
    platform::Quaternion spawnRotation{1, 0, 0, 0};
    float m_SteerAngle = 0;
    float m_OldRotation = 0;
    float m_CurrentTorque = 0;
    float AccelInput = 0;
    float BrakeInput = 0;
    int CarID = 0;
    bool _lockedMovement = false;

    void Awake() override;

    // Creates the car-body template as a child of this object and drives its wheels. Returns the
    // attached VehicleData (null, with an error, when the template has none).
    ::VehicleData* Initialize(const platform::TemplateRef& gameObject, AICarController* aICarController);
    // One physics step of driving; nothing while locked or before a body is attached.
    void Move(float steering, float accel, float footbrake, float handbrake);
    void StopCarAndLockMovement();
    void UnlockMovement();
    // At newParent's position, spawn rotation, still.
    void ResetPosition(platform::Transform* newParent);
    // After a fall: near the active zone's respawn point, planning its path into the zone.
    void ResetPosition();
    // Back on its wheels where it lies (lifted clear of the ground), its heading kept, still.
    void PutUpright();

    // Miles per hour of the body (0 without a body).
    float CurrentSpeed() const;
    float MaxSpeed() const { return m_Topspeed; }
    float CurrentSteerAngle() const { return m_SteerAngle; }
    platform::RigidBody* body() const { return _body.get(); }

private:
    void PlaceWheelMeshes();
    void SteerHelper();
    void ApplyDrive(float accel, float footbrake);
    void CapSpeed();
    void AddDownForce();
    platform::RigidBody* WheelBody();
    void CheckForWheelSpin();
    void TractionControl();
    void AdjustTorque(float forwardSlip);
    void SetStill();

    platform::Ref<platform::RigidBody> _body;
    // The body the wheels are attached to, looked up again only when it stops being active.
    platform::Ref<platform::RigidBody> _wheelBody;
};
