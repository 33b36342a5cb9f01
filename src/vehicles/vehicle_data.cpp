/*
 * Exposes the body's wheel lists to templates and checks that the colliders are complete.
 */
#include "vehicles/vehicle_data.h"

#include "platform/physics/wheel_collider.h"
#include "platform/reflect/registry.h"
#include "vehicles/vantor_wheel_effects.h"

VANTOR_REGISTER_COMPONENT(VehicleData) {
    type.Field("WheelColliders", &VehicleData::WheelColliders);
    type.Field("WheelMeshes", &VehicleData::WheelMeshes);
    type.Field("WheelEffects", &VehicleData::WheelEffects);
}

bool VehicleData::HasWheels() const {
    // A template can change the list's length, so it is checked before indexing.
    if (WheelColliders.size() < 4) return false;
    for (std::size_t i = 0; i < 4; ++i)
        if (!WheelColliders[i]) return false;
    return true;
}
