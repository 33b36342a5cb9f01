// VehicleHandling: optional, on the root of a car-body template next to its VehicleData. The bot
// shell carries one VantorController for every body; a body that brings this component gives the
// car its own handling: when VantorController::Initialize attaches the body, these values replace
// the controller's (and the mass replaces the car body's), so each body drives differently with
// the same shell. Fields are named as the controller's; a template lists only what it overrides.
#pragma once

#include "platform/object/component.h"
#include "platform/object/math.h"
#include "vehicles/vehicle_types.h"

class VantorController;
namespace platform {
class RigidBody;
}

class VehicleHandling final : public platform::Component {
public:
    // Kilograms of the car's body.
    float Mass = 1200;
    VantorDriveType m_CarDriveType = VantorDriveType::FourWheelDrive;
    platform::Vector3 m_CentreOfMassOffset{0, 0.2f, 0};
    float m_MaximumSteerAngle = 30;
    float m_SteerHelper = 0.6f;
    float m_TractionControl = 0.5f;
    float m_FullTorqueOverAllWheels = 2000;
    float m_ReverseTorque = 800;
    float m_Downforce = 100;
    SpeedType m_SpeedType = SpeedType::MPH;
    float m_Topspeed = 50;
    float m_SlipLimit = 0.4f;
    float m_BrakeTorque = 3000;

    // Copies the handling onto the controller and the mass onto the body (when given).
    void ApplyTo(VantorController& controller, platform::RigidBody* body) const;
};
