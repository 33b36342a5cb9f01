// RotationGroup: turns a set of objects so that their forward points at the group's own position,
// once, in the first frame after NeedRotate is set (data sets it to arrange props around a centre).
#pragma once

#include <vector>

#include "platform/object/component.h"
#include "platform/object/object.h"

namespace platform {
class Transform;
}

class RotationGroup : public platform::Component {
public:
    std::vector<platform::Ref<platform::Transform>> Objects;
    bool NeedRotate = false;

    void Update() override;
};
