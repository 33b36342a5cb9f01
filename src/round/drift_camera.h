// DriftCamera: a scene camera behaviour that glides towards a position target and keeps facing a
// look-at target (both set by DriftCamData). After every Update it closes most of the distance to
// the position target within `damping` seconds (0 sticks to it) and turns to the look-at target.
// Without targets it stays where it is.
#pragma once

#include "platform/object/component.h"
#include "platform/object/math.h"
#include "platform/object/object.h"

namespace platform {
class Transform;
}

class DriftCamera : public platform::Component {
public:
    platform::Ref<platform::Transform> LookAtTarget;
    platform::Ref<platform::Transform> PositionTarget;
    float damping = 0.5f;

    void LateUpdate() override;

private:
    platform::Vector3 _velocity{0, 0, 0};
};
