// RenderSettings: the scene-wide look the renderer reads each frame: linear fog in view distance,
// the sky/ground ambient light (surfaces facing up take the sky's colour, facing down the
// ground's), the exposure of lit surfaces and the sky's gradient. One set per engine, back to the
// defaults when an engine starts; graphics presets change it at run time.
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
    // Scales lit colours before their soft shoulder (a top face in full sun lands near its colour).
    float exposure = 1;
    // The sky behind the scene: a gradient from the fog colour at the horizon up to this colour,
    // with a glow around the sun; none (the camera's flat background) when its alpha is zero.
    Color skyTopColor{0, 0, 0, 0};
};

class RenderSettings {
public:
    static RenderLook& look();
};

}  // namespace platform
