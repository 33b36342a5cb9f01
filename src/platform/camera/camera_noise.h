// The camera's noise stage and its profile, as a model: a continuous hand-held wobble for a virtual
// camera. A NoiseSettings profile (configuration asset, "asset:camera/handheld") lists octaves of
// smooth noise for each position and rotation axis; a CameraNoise stage on a virtual camera's object
// samples its profile with AmplitudeGain and FrequencyGain applied. A stage without a profile gives
// no noise. Offsets are in the camera's own axes (position in units, rotation in degrees) and are
// read by whoever places the real camera; the stage itself moves nothing.
#pragma once

#include <vector>

#include "platform/object/component.h"
#include "platform/object/math.h"
#include "platform/reflect/template_ref.h"

namespace platform {

struct NoiseOctave {
    // Cycles per second and peak offset of one axis.
    float Frequency = 1;
    float Amplitude = 0;
};

struct NoiseAxes {
    std::vector<NoiseOctave> X;
    std::vector<NoiseOctave> Y;
    std::vector<NoiseOctave> Z;
};

struct NoiseSettings {
    NoiseAxes PositionNoise;
    // Pitch (x), yaw (y), roll (z), degrees.
    NoiseAxes OrientationNoise;
};

struct NoiseSample {
    Vector3 position{0, 0, 0};
    Vector3 rotation{0, 0, 0};
};

class CameraNoise final : public Component {
public:
    AssetRef<NoiseSettings> m_NoiseProfile;
    float m_AmplitudeGain = 1;
    float m_FrequencyGain = 1;
    // Where in the noise field this stage samples (different stages wobble differently).
    Vector3 m_PivotOffset{0, 0, 0};

    // The offsets at `time` seconds; zero without a profile.
    NoiseSample Sample(float time) const;
    // The offsets at the current game time.
    NoiseSample Current() const;
};

}  // namespace platform
