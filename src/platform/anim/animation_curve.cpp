/*
 * Builds, evaluates and reads keyframe curves. The constructor and AddKey both keep the keys
 * sorted by time, and Evaluate relies on that order for its binary search. The JSON reader
 * collects keys in file order and leaves the sorting to the constructor.
 */
#include "platform/anim/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/reflect/json_codec.h"

namespace platform {
namespace {

bool EarlierKey(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

// Leaves `out` untouched when the value is no number, so the caller's default survives.
bool ReadNumber(const Json& value, float& out) {
    if (!value.is_number()) return false;
    out = value.get<float>();
    return true;
}

// The two forms treat a bad entry differently: [1, "x"] returns false and the key is dropped,
// while {"time": 1, "value": "x"} reports the field and keeps the key with value 0. `parts` and
// kNames must list the fields in the same order, as one index serves both.
bool ReadKey(const Json& value, Keyframe& key, ReadContext& context) {
    float* parts[] = {&key.time, &key.value, &key.inTangent, &key.outTangent};
    if (value.is_array() && (value.size() == 2 || value.size() == 4)) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!ReadNumber(value[i], *parts[i])) {
                context.Error("a curve key's entries must be numbers");
                return false;
            }
        }
        return true;
    }
    if (!value.is_object()) {
        context.Error(
            "a curve key is {\"time\", \"value\", \"inTangent\", \"outTangent\"} or [t, v] / [t, v, in, "
            "out]");
        return false;
    }
    static const char* const kNames[] = {"time", "value", "inTangent", "outTangent"};
    for (const auto& [name, member] : value.items()) {
        // Bound to a plain reference: clang before 16 cannot capture a structured binding.
        const std::string& field = name;
        auto known =
            std::find_if(std::begin(kNames), std::end(kNames), [&](const char* n) { return field == n; });
        if (known == std::end(kNames)) {
            context.Error("a curve key has no field '" + name + "'");
            continue;
        }
        if (!ReadNumber(member, *parts[known - std::begin(kNames)]))
            context.Error("curve key field '" + name + "' must be a number");
    }
    return true;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    std::stable_sort(_keys.begin(), _keys.end(), EarlierKey);
}

// upper_bound puts the new key after those with the same time, as the stable sort does for a list.
// Of two keys at one time between the ends, the first closes the segment before it and the second
// opens the next, which makes a jump.
int AnimationCurve::AddKey(const Keyframe& key) {
    auto at = std::upper_bound(_keys.begin(), _keys.end(), key, EarlierKey);
    auto inserted = _keys.insert(at, key);
    return static_cast<int>(inserted - _keys.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0;
    // A time that is not a number reads as the start.
    if (!(time > _keys.front().time)) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    // The two returns above leave a time strictly between the first and last key, so `after` is
    // neither begin nor end and both neighbours exist.
    auto after = std::upper_bound(_keys.begin(), _keys.end(), time,
                                  [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& a = *(after - 1);
    const Keyframe& b = *after;
    float span = b.time - a.time;
    if (span <= 0) return b.value;
    // Must come before the formula, where an infinite tangent would spoil the sum; a NaN tangent
    // makes a step too.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    float u = (time - a.time) / span;
    float u2 = u * u;
    float u3 = u2 * u;
    // Tangents are slopes per unit of time while u runs from 0 to 1, hence the factor span. For
    // Linear(0, 0, 2, 10) at time 0.5, u is 0.25 and the slope 5: 1.40625 + 1.5625 - 0.46875 =
    // 2.5.
    return (2 * u3 - 3 * u2 + 1) * a.value + (u3 - 2 * u2 + u) * span * a.outTangent +
           (-2 * u3 + 3 * u2) * b.value + (u3 - u2) * span * b.inTangent;
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Reversed ends give the same line: both differences change sign, so the slope stays, and the
    // constructor sorts the keys. Equal times would divide by zero and get slope 0.
    float span = timeEnd - timeStart;
    float slope = span != 0 ? (valueEnd - valueStart) / span : 0;
    return AnimationCurve({{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve({{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({{timeStart, value, 0, 0}, {timeEnd, value, 0, 0}});
}

// A value of the wrong shape leaves `out` as it was. Once the list is found, `out` is replaced by
// the keys that could be read, even if that is none.
void JsonCodec<AnimationCurve>::Read(const Json& value, AnimationCurve& out, ReadContext& context) {
    const Json* list = &value;
    if (value.is_object()) {
        auto keys = value.find("keys");
        if (keys == value.end() || value.size() != 1) {
            context.Error("a curve object holds only \"keys\"");
            return;
        }
        list = &*keys;
    }
    if (!list->is_array()) {
        context.Error("expected a curve: a list of keys or {\"keys\": [...]}");
        return;
    }
    std::vector<Keyframe> keys;
    keys.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        FieldScope scope(context, "[" + std::to_string(i) + "]");
        Keyframe key;
        if (ReadKey((*list)[i], key, context)) keys.push_back(key);
    }
    out = AnimationCurve(std::move(keys));
}

}  // namespace platform
