// RenderSettings: the scene-wide look the renderer reads each frame: linear fog in view distance
// and the sky/ground ambient light (surfaces facing up take the sky's colour, facing down the
// ground's). One set per engine, back to the defaults when an engine starts; graphics presets
// change it at run time.
#pragma once

#include "platform/object/math.h"

namespace platform {

struct RenderLook {
    bool fog = true;
    Color fogColor{0.72f, 0.86f, 0.96f, 1};
    float fogStartDistance = 60;
    float fogEndDistance = 260;
    Color ambientSkyColor{0.62f, 0.70f, 0.82f, 1};
    Color ambientGroundColor{0.56f, 0.50f, 0.46f, 1};
};

class RenderSettings {
public:
    static RenderLook& look();
    static void Reset();
};

}  // namespace platform
