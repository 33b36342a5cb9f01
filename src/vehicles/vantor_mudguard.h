// VantorMudguard: on a front mudguard of a bot car. Every frame it turns with the steered wheels:
// its local rotation is the rotation it started with, then CurrentSteerAngle degrees about its
// local up axis.
#pragma once

#include "platform/object/component.h"
#include "platform/object/math.h"
#include "platform/object/object.h"

class VantorController;

class VantorMudguard final : public platform::Component {
public:
    // The car; when not set, the VantorController found above this object at start.
    platform::Ref<VantorController> Car;
    platform::Quaternion _originalRotation{1, 0, 0, 0};

    void Start() override;
    void Update() override;
};
