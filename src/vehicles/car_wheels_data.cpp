/*
 * Passes a smoke or skid-end call on to every wheel effect in the list.
 */
#include "vehicles/car_wheels_data.h"

#include "platform/reflect/registry.h"
#include "vehicles/vantor_wheel_effects.h"

VANTOR_REGISTER_COMPONENT(CarWheelsData) {
    type.Field("WheelEffects", &CarWheelsData::WheelEffects);
    type.Method("EmitTyreSmoke", &CarWheelsData::EmitTyreSmoke);
    type.Method("EndSkidTrail", &CarWheelsData::EndSkidTrail);
}

void CarWheelsData::EmitTyreSmoke() {
    // The loop follows the list's actual length, so it does not depend on there being four
    // entries.
    for (const auto& effects : WheelEffects)
        if (effects) effects->EmitTyreSmoke();
}

void CarWheelsData::EndSkidTrail() {
    for (const auto& effects : WheelEffects)
        if (effects) effects->EndSkidTrail();
}
