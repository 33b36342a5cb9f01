// VantorBrakeLight: on a brake-light mesh of a bot car. Every frame its renderer is on exactly
// while the car's last Move braked (BrakeInput > 0), so a bot braking, reversing or holding still
// shows its lights; a locked car keeps the state of its last driving step.
#pragma once

#include "platform/object/component.h"
#include "platform/object/object.h"

class VantorController;

class VantorBrakeLight final : public platform::Component {
public:
    // The car; when not set, the VantorController found above this object at start.
    platform::Ref<VantorController> Car;

    void Start() override;
    void Update() override;

private:
    // The renderer of this object, taken at start.
    platform::Ref<platform::Component> _renderer;
};
