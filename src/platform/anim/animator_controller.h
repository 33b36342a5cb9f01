// AnimatorController: the configuration asset an Animator plays ("asset:anim/window"). Layers
// hold states; each state has a duration in seconds, loops or not, a speed multiplier, a next
// state played when it ends, property tracks and animation events:
//
//   { "defaultState": "IdleWindow",              // single-layer shorthand for "layers": [{...}]
//     "states": [
//       { "name": "ShowWindow", "duration": 0.3, "next": "ShownWindow",
//         "tracks": [ { "path": "", "property": "alpha", "keys": [[0, 0], [0.3, 1]] },
//                     { "path": "Panel", "property": "scale", "keys": [[0, 0.8], [0.3, 1]],
//                       "interpolation": "Smooth" } ],
//         "events": [ { "time": 0.3, "method": "Shown_AnimAction" } ] },
//       ... ] }
//
// Track path: a child path under the animator's object ("" is the object itself). Properties:
//   alpha       the CanvasGroup's alpha, else the Image/Text colour's, else a TextMesh3D's, else a
//               PostProcessVolume's weight
//   scale       the Transform's local scale (a number scales uniformly)
//   position    an offset, [x, y] or [x, y, z], added to the anchoredPosition (UI) or the local
//               position the object had when the animator bound it (also "anchoredPosition",
//               "localPosition")
//   active      the object's active flag (true/false or 1/0; always steps at keys)
//   color       the Image/Text or TextMesh3D colour, [r, g, b(, a)] or "#RRGGBB(AA)"
//   fillAmount  the Image's fill amount
// Keys are {"time": t, "value": v} or [t, v]. Between keys: "Linear" (default), "Smooth" (eases
// in and out of every key) or "Constant" (holds a key until the next). Instead of keys, a track
// may give "curve" (see animation_curve.h) for alpha, fillAmount or a uniform scale.
// Events call the bound method of that name on the animator's object (GameObject::SendMessage).
// A duration left out is the time of the last key or event. The first state is the default
// unless defaultState names another. Prepare() checks and resolves the asset once, before first
// use (the Animator calls it); faults are logged with the asset's name and the rest still plays.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_curve.h"
#include "platform/object/math.h"
#include "platform/reflect/json_codec_fwd.h"

namespace platform {

enum class AnimatedProperty { Alpha = 0, Scale = 1, Position = 2, Active = 3, Color = 4, FillAmount = 5 };
enum class TrackInterpolation { Linear = 0, Smooth = 1, Constant = 2 };

struct AnimationKey {
    float time = 0;
    Vector4 value{0, 0, 0, 0};
    // How many components the data gave (Prepare widens them for the track's property).
    int components = 1;
};

struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::Alpha;
    std::vector<AnimationKey> keys;
    TrackInterpolation interpolation = TrackInterpolation::Linear;
    AnimationCurve curve;

    // The value at `time` seconds into the state (components by property: x for numbers).
    Vector4 Evaluate(float time) const;
    float EndTime() const;
};

struct AnimationEventKey {
    float time = 0;
    std::string method;
};

struct AnimatorState {
    std::string name;
    float duration = -1;
    bool loop = false;
    float speed = 1;
    std::string next;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEventKey> events;
    // Resolved by Prepare: the index of `next` in the layer, or -1.
    int nextIndex = -1;

    float length() const { return duration > 0 ? duration : 0; }
};

struct AnimatorLayer {
    std::string name;
    std::string defaultState;
    std::vector<AnimatorState> states;
    // Resolved by Prepare.
    int defaultIndex = 0;

    int FindState(std::string_view stateName) const;
};

struct AnimatorController {
    std::vector<AnimatorLayer> layers;
    // Single-layer shorthand: moved into layers[0] by Prepare.
    std::string defaultState;
    std::vector<AnimatorState> states;

    // Idempotent; `source` names the asset in log lines.
    void Prepare(std::string_view source);
    bool prepared() const { return _prepared; }

private:
    bool _prepared = false;
};

template <>
struct JsonCodec<AnimationKey> {
    static void Read(const Json& value, AnimationKey& out, ReadContext& context);
};

}  // namespace platform
