/*
 * Reads animator controllers from data and puts them in order for playback. The records name the
 * data fields, the key codec turns the accepted value forms into up to four floats, and Prepare
 * runs a Checker once over each layer, its states and their tracks. That pass repairs or reports
 * bad data, sorts keys and events and resolves state names to indices. AnimationTrack's Evaluate
 * and EndTime depend on the sorted keys, so they belong after it.
 */
#include "platform/anim/animator_controller.h"

#include <algorithm>
#include <string>

#include "platform/log/debug.h"
#include "platform/reflect/registry.h"

namespace platform {

// Three names share the value 2, so data may use any of them for position; log lines from
// PropertyName say "position" for each.
VANTOR_REGISTER_ENUM(AnimatedProperty, {"alpha", 0}, {"scale", 1}, {"position", 2}, {"anchoredPosition", 2},
                     {"localPosition", 2}, {"active", 3}, {"color", 4}, {"fillAmount", 5});
VANTOR_REGISTER_ENUM(TrackInterpolation, {"Linear", 0}, {"Smooth", 1}, {"Constant", 2});

VANTOR_REGISTER_RECORD(platform::AnimationTrack) {
    type.Field("path", &AnimationTrack::path);
    type.Field("property", &AnimationTrack::property);
    type.Field("keys", &AnimationTrack::keys);
    type.Field("interpolation", &AnimationTrack::interpolation);
    type.Field("curve", &AnimationTrack::curve);
}

VANTOR_REGISTER_RECORD(platform::AnimationEventKey) {
    type.Field("time", &AnimationEventKey::time);
    type.Field("method", &AnimationEventKey::method);
}

VANTOR_REGISTER_RECORD(platform::AnimatorState) {
    type.Field("name", &AnimatorState::name);
    type.Field("duration", &AnimatorState::duration);
    type.Field("loop", &AnimatorState::loop);
    type.Field("speed", &AnimatorState::speed);
    type.Field("next", &AnimatorState::next);
    type.Field("tracks", &AnimatorState::tracks);
    type.Field("events", &AnimatorState::events);
}

VANTOR_REGISTER_RECORD(platform::AnimatorLayer) {
    type.Field("name", &AnimatorLayer::name);
    type.Field("defaultState", &AnimatorLayer::defaultState);
    type.Field("states", &AnimatorLayer::states);
}

VANTOR_REGISTER_RECORD(platform::AnimatorController) {
    type.Field("layers", &AnimatorController::layers);
    type.Field("defaultState", &AnimatorController::defaultState);
    type.Field("states", &AnimatorController::states);
}

namespace {

bool ReadKeyValue(const Json& value, AnimationKey& key, ReadContext& context) {
    if (value.is_boolean()) {
        key.value = {value.get<bool>() ? 1.0f : 0.0f, 0, 0, 0};
        key.components = 1;
        return true;
    }
    if (value.is_number()) {
        key.value = {value.get<float>(), 0, 0, 0};
        key.components = 1;
        return true;
    }
    // A colour string counts as four components, so FitKey later accepts it for colour tracks
    // only.
    if (value.is_string()) {
        Color color;
        JsonCodec<Color>::Read(value, color, context);
        key.value = {color.r, color.g, color.b, color.a};
        key.components = 4;
        return true;
    }
    if (value.is_array() && !value.empty() && value.size() <= 4) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) break;
            key.value[static_cast<int>(i)] = value[i].get<float>();
            // `components` is set only when the last entry has proved to be a number; an entry of
            // another type breaks out to the error below.
            if (i + 1 == value.size()) {
                key.components = static_cast<int>(value.size());
                return true;
            }
        }
    }
    context.Error("a key value is a number, true/false, a list of 2 to 4 numbers or a colour");
    return false;
}

const char* PropertyName(AnimatedProperty property) {
    switch (property) {
        case AnimatedProperty::Alpha:
            return "alpha";
        case AnimatedProperty::Scale:
            return "scale";
        case AnimatedProperty::Position:
            return "position";
        case AnimatedProperty::Active:
            return "active";
        case AnimatedProperty::Color:
            return "color";
        case AnimatedProperty::FillAmount:
            return "fillAmount";
    }
    return "?";
}

// Widens a key's value to the track's property; false when it does not fit.
bool FitKey(AnimatedProperty property, AnimationKey& key) {
    // `components` keeps the count that was written in the data even after the value is widened,
    // so fitting a key again gives the same result.
    Vector4& v = key.value;
    switch (property) {
        case AnimatedProperty::Alpha:
        case AnimatedProperty::Active:
        case AnimatedProperty::FillAmount:
            return key.components == 1;
        case AnimatedProperty::Scale:
            // One number scales evenly and two leave z alone: 2 becomes (2, 2, 2) and [2, 3]
            // becomes (2, 3, 1).
            if (key.components == 1)
                v = {v.x, v.x, v.x, 0};
            else if (key.components == 2)
                v.z = 1;
            return key.components <= 3;
        case AnimatedProperty::Position:
            return key.components == 2 || key.components == 3;
        case AnimatedProperty::Color:
            // A colour without alpha is opaque.
            if (key.components == 3) v.w = 1;
            return key.components >= 3;
    }
    return false;
}

// A curve yields a single number, which Evaluate copies into all four components; for scale that
// means the same factor on each axis.
bool CurveFits(AnimatedProperty property) {
    return property == AnimatedProperty::Alpha || property == AnimatedProperty::FillAmount ||
           property == AnimatedProperty::Scale;
}

// Prepares one controller and prefixes its log lines with the source. It keeps only a view of that
// text, so it must not outlive the Prepare call it is made in.
class Checker {
public:
    explicit Checker(std::string_view source) : _source(source) {}

    void Error(const std::string& where, const std::string& message) const {
        Debug::LogError(std::string(_source) + ": " + where + ": " + message);
    }

    void PrepareTrack(AnimationTrack& track, const std::string& where) const {
        std::string name = where + " track '" + track.path + "' " + PropertyName(track.property);
        if (!track.curve.empty()) {
            if (!CurveFits(track.property)) {
                Error(name, "a curve drives only alpha, fillAmount or scale; the curve is ignored");
                // Emptied because Evaluate prefers a curve whenever there is one; with it gone,
                // the track falls back to its keys.
                track.curve = AnimationCurve();
            } else if (!track.keys.empty()) {
                Error(name, "has both keys and a curve; the curve is used");
            }
        }
        auto misfit = [&](AnimationKey& key) { return !FitKey(track.property, key); };
        // Comparing sizes gives one message per track, however many keys were dropped.
        std::size_t before = track.keys.size();
        std::erase_if(track.keys, misfit);
        if (track.keys.size() != before) Error(name, "dropped keys whose values do not fit the property");
        // Stable, so two keys at the same time keep their written order. Between the ends of the
        // track, the first is where the segment before leads and the second holds from that time
        // on: a jump.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
        // On and off have nothing between them, so the interpolation given in the data is
        // overruled.
        if (track.property == AnimatedProperty::Active) track.interpolation = TrackInterpolation::Constant;
        if (track.keys.empty() && track.curve.empty()) Error(name, "has no keys");
    }

    void PrepareState(AnimatorState& state, const AnimatorLayer& layer) const {
        std::string where = "state '" + state.name + "'";
        float end = 0;
        for (AnimationTrack& track : state.tracks) {
            PrepareTrack(track, where);
            // EndTime reads the last key, so it may be asked only after PrepareTrack has sorted
            // the track.
            end = std::max(end, track.EndTime());
        }
        std::stable_sort(
            state.events.begin(), state.events.end(),
            [](const AnimationEventKey& a, const AnimationEventKey& b) { return a.time < b.time; });
        for (const AnimationEventKey& event : state.events) end = std::max(end, event.time);
        // A negative duration means "as long as the content": tracks ending at 0.8 and an event at
        // 1.2 give 1.2. A duration of 0 is kept as written. This has to be settled before the
        // checks below, which use state.length().
        if (state.duration < 0) state.duration = end;
        for (const AnimationEventKey& event : state.events) {
            if (event.time > state.length() || event.time < 0)
                Error(where, "event '" + event.method + "' lies outside the state and never fires");
        }
        // Animator's StepLayer stops at a speed of 0 and divides by the speed otherwise, so no
        // negative value may get through.
        if (state.speed < 0) {
            Error(where, "a negative speed is not supported; the state is frozen");
            state.speed = 0;
        }
        // Comes before the check on `next` below: a state that loses its loop here can end, so its
        // next state is not reported as unused.
        if (state.loop && state.length() <= 0) {
            Error(where, "a looping state needs a duration; it plays once");
            state.loop = false;
        }
        // Names are looked up in the state's own layer, so a state cannot lead into another layer.
        // A name that is not found gives -1, the same as having no next state.
        state.nextIndex = state.next.empty() ? -1 : layer.FindState(state.next);
        if (!state.next.empty() && state.nextIndex < 0)
            Error(where, "next state '" + state.next + "' does not exist");
        if (state.loop && state.nextIndex >= 0)
            Error(where, "a looping state never ends; its next state is unused");
    }

    void PrepareLayer(AnimatorLayer& layer) const {
        for (std::size_t i = 0; i < layer.states.size(); ++i) {
            // FindState returns the first match, so a state that does not find itself is a later
            // duplicate. It stays in the list, which keeps the indices of the others, but no name
            // leads to it.
            if (layer.FindState(layer.states[i].name) != static_cast<int>(i))
                Error("layer '" + layer.name + "'",
                      "state '" + layer.states[i].name + "' appears twice; the first plays");
        }
        for (AnimatorState& state : layer.states) PrepareState(state, layer);
        layer.defaultIndex = layer.defaultState.empty() ? 0 : layer.FindState(layer.defaultState);
        if (layer.defaultIndex < 0) {
            Error("layer '" + layer.name + "'", "default state '" + layer.defaultState + "' does not exist");
            // Index 0 stands in for a missing default, and an empty layer has it too, although
            // there is no state 0. Code that uses defaultIndex must look at states.empty() first.
            layer.defaultIndex = 0;
        }
        if (layer.states.empty()) Error("layer '" + layer.name + "'", "has no states");
    }

private:
    std::string_view _source;
};

}  // namespace

void JsonCodec<AnimationKey>::Read(const Json& value, AnimationKey& out, ReadContext& context) {
    // The pair form is tried first: [0.5, [1, 2]] is time 0.5 with a value of two components.
    if (value.is_array() && value.size() == 2 && value[0].is_number()) {
        out.time = value[0].get<float>();
        ReadKeyValue(value[1], out, context);
        return;
    }
    // The size test turns away objects with extra fields, so a misspelt or unknown name is
    // reported and not silently ignored.
    if (value.is_object() && value.contains("time") && value.contains("value") && value.size() == 2 &&
        value["time"].is_number()) {
        out.time = value["time"].get<float>();
        ReadKeyValue(value["value"], out, context);
        return;
    }
    context.Error("a key is {\"time\": t, \"value\": v} or [t, v]");
}

Vector4 AnimationTrack::Evaluate(float time) const {
    if (!curve.empty()) {
        float v = curve.Evaluate(time);
        return {v, v, v, v};
    }
    if (keys.empty()) return {0, 0, 0, 0};
    // A time that is not a number reads as the start.
    if (!(time > keys.front().time)) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The returns above leave a time between the first and last key, so both neighbours exist. A
    // time that falls exactly on a key makes that key `a`, and its value comes out unmixed.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const AnimationKey& key) { return t < key.time; });
    const AnimationKey& a = *(after - 1);
    const AnimationKey& b = *after;
    if (interpolation == TrackInterpolation::Constant) return a.value;
    float span = b.time - a.time;
    float u = span > 0 ? (time - a.time) / span : 1;
    // Eases in and out: a quarter of the way, u = 0.25 becomes 0.0625 * 2.5 = 0.15625.
    if (interpolation == TrackInterpolation::Smooth) u = u * u * (3 - 2 * u);
    return glm::mix(a.value, b.value, u);
}

float AnimationTrack::EndTime() const {
    float end = keys.empty() ? 0 : keys.back().time;
    if (!curve.empty()) end = std::max(end, curve.keys().back().time);
    return end;
}

int AnimatorLayer::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

void AnimatorController::Prepare(std::string_view source) {
    if (_prepared) return;
    // Animators that share this asset each ask for preparation, but the work and its log lines
    // happen once. Data changed afterwards is not checked or sorted again.
    _prepared = true;
    Checker checker(source);
    if (!states.empty()) {
        if (layers.empty()) {
            // The short form without layers becomes a single layer, so the rest of the code deals
            // with layers only. Its defaultIndex of 0 is provisional; PrepareLayer sets it from
            // the name.
            layers.push_back(AnimatorLayer{"Base", std::move(defaultState), std::move(states), 0});
        } else {
            checker.Error("controller",
                          "gives both \"layers\" and \"states\"; the top-level states are unused");
        }
        // Leaves the list empty in both cases, whether its states were moved into the layer or are
        // unused.
        states.clear();
    }
    for (AnimatorLayer& layer : layers) checker.PrepareLayer(layer);
}

}  // namespace platform
