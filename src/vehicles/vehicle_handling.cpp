/*
 * Exposes a body's handling values to templates and copies them over those of a controller. The
 * template fills the registered fields, then ApplyTo writes them in one pass to the controller
 * and, for the mass, to the rigid body.
 */
#include "vehicles/vehicle_handling.h"

#include "platform/physics/rigid_body.h"
#include "platform/reflect/registry.h"
#include "vehicles/vantor_controller.h"

VANTOR_REGISTER_COMPONENT(VehicleHandling) {
    type.Field("Mass", &VehicleHandling::Mass);
    type.Field("m_CarDriveType", &VehicleHandling::m_CarDriveType);
    type.Field("m_CentreOfMassOffset", &VehicleHandling::m_CentreOfMassOffset);
    type.Field("m_MaximumSteerAngle", &VehicleHandling::m_MaximumSteerAngle);
    type.Field("m_SteerHelper", &VehicleHandling::m_SteerHelper);
    type.Field("m_TractionControl", &VehicleHandling::m_TractionControl);
    type.Field("m_FullTorqueOverAllWheels", &VehicleHandling::m_FullTorqueOverAllWheels);
    type.Field("m_ReverseTorque", &VehicleHandling::m_ReverseTorque);
    type.Field("m_Downforce", &VehicleHandling::m_Downforce);
    type.Field("m_SpeedType", &VehicleHandling::m_SpeedType);
    type.Field("m_Topspeed", &VehicleHandling::m_Topspeed);
    type.Field("m_SlipLimit", &VehicleHandling::m_SlipLimit);
    type.Field("m_BrakeTorque", &VehicleHandling::m_BrakeTorque);
}

// Copies every value, including those the template left out: a body that lists only m_Topspeed
// still sets m_SteerHelper to this component's default of 0.6. The controller's former values are
// not kept. A null body skips just the mass.
void VehicleHandling::ApplyTo(VantorController& controller, platform::RigidBody* body) const {
    controller.m_CarDriveType = m_CarDriveType;
    controller.m_CentreOfMassOffset = m_CentreOfMassOffset;
    controller.m_MaximumSteerAngle = m_MaximumSteerAngle;
    controller.m_SteerHelper = m_SteerHelper;
    controller.m_TractionControl = m_TractionControl;
    controller.m_FullTorqueOverAllWheels = m_FullTorqueOverAllWheels;
    controller.m_ReverseTorque = m_ReverseTorque;
    controller.m_Downforce = m_Downforce;
    controller.m_SpeedType = m_SpeedType;
    controller.m_Topspeed = m_Topspeed;
    controller.m_SlipLimit = m_SlipLimit;
    controller.m_BrakeTorque = m_BrakeTorque;
    if (body) body->mass = Mass;
}
