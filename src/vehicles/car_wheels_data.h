// CarWheelsData: the player's car's four wheel effects, for whoever wants to puff smoke or end
// skid marks on all of them at once. Created with four empty slots, filled in the car template;
// empty slots are skipped. Nothing in the round's own flow calls it.
#pragma once

#include <vector>

#include "platform/object/component.h"
#include "platform/object/object.h"

class VantorWheelEffects;

class CarWheelsData final : public platform::Component {
public:
    std::vector<platform::Ref<VantorWheelEffects>> WheelEffects =
        std::vector<platform::Ref<VantorWheelEffects>>(4);

    void EmitTyreSmoke();
    void EndSkidTrail();
};
