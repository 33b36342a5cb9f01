// DriftCamData: before the first frame, hands its two points to the scene's first drift camera:
// LookAt as its look-at target and FollowAt as its position target.
#pragma once

#include "platform/object/component.h"
#include "platform/object/object.h"

namespace platform {
class Transform;
}

class DriftCamData : public platform::Component {
public:
    platform::Ref<platform::Transform> LookAt;
    platform::Ref<platform::Transform> FollowAt;

    void Start() override;
};
