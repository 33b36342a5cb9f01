/*
 * Registers both enumerations by name, with numbers matching the header's enumerators.
 */
#include "vehicles/vehicle_types.h"

#include "platform/reflect/registry.h"

VANTOR_REGISTER_ENUM(VantorDriveType, {"FrontWheelDrive", 0}, {"RearWheelDrive", 1}, {"FourWheelDrive", 2});
VANTOR_REGISTER_ENUM(SpeedType, {"MPH", 0}, {"KPH", 1});
