// VehicleData: the root of every bot car-body template. It names the body's four wheel colliders,
// the visible wheel meshes and the wheel effects, in the shared order: 0 and 1 the steered front
// pair, 2 and 3 the rear (handbrake) pair. The lists are created with four empty slots and filled
// in the template. VantorController::Initialize attaches a body and drives these wheels.
#pragma once

#include <vector>

#include "platform/object/component.h"
#include "platform/object/object.h"

namespace platform {
class Transform;
class WheelCollider;
}  // namespace platform
class VantorWheelEffects;

class VehicleData final : public platform::Component {
public:
    std::vector<platform::Ref<platform::WheelCollider>> WheelColliders =
        std::vector<platform::Ref<platform::WheelCollider>>(4);
    std::vector<platform::Ref<platform::Transform>> WheelMeshes =
        std::vector<platform::Ref<platform::Transform>>(4);
    std::vector<platform::Ref<VantorWheelEffects>> WheelEffects =
        std::vector<platform::Ref<VantorWheelEffects>>(4);

    // True when all four wheel colliders are set.
    bool HasWheels() const;
};
