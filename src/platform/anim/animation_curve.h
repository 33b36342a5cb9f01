// AnimationCurve: a scalar function of time given by keys with in and out tangents (slopes),
// cubic Hermite between neighbouring keys and flat beyond the first and last key. A segment with
// an infinite tangent at either end holds its first key's value (a step). An empty curve is 0.
// In data a curve is a list of keys, or {"keys": [...]}, each key {"time": t, "value": v,
// "inTangent": a, "outTangent": b} (tangents default to 0) or a short list [t, v] / [t, v, a, b];
// keys are kept sorted by time.
#pragma once

#include <vector>

#include "platform/reflect/json_codec_fwd.h"

namespace platform {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    float Evaluate(float time) const;
    // Inserts keeping time order; returns the key's index.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
    const std::vector<Keyframe>& keys() const { return _keys; }
    int length() const { return static_cast<int>(_keys.size()); }
    bool empty() const { return _keys.empty(); }

    // A straight line between two keys (tangents equal to its slope).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Starts and ends flat: value = a + (b - a)(3u^2 - 2u^3).
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

private:
    std::vector<Keyframe> _keys;
};

template <>
struct JsonCodec<AnimationCurve> {
    static void Read(const Json& value, AnimationCurve& out, ReadContext& context);
};

}  // namespace platform
