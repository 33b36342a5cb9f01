// Light: the sun. A directional light shining along its object's forward axis, with a colour, an
// intensity and a shadow mode. Light::sun() is the most recently enabled light on an active
// object, or null (the renderer then lights from a default high warm sun). Enabled lights keep
// themselves in a process-wide list, as cameras do.
#pragma once

#include "platform/object/component.h"
#include "platform/object/math.h"

namespace platform {

enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light final : public Component {
public:
    Color color{1, 0.95f, 0.84f, 1};
    float intensity = 1;
    LightShadows shadows = LightShadows::Soft;

    static Light* sun();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
