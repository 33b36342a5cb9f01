/*
 * Binds an animation state's tracks to the objects they write, then moves a cursor through that
 * state, posing the targets and sending events. StateBinding::Bind picks a target per track and
 * saves its present value; Apply writes evaluated values and Restore the saved ones. Seek places
 * the cursor and Step advances it, handing looping states to StepLooping. A step writes the pose
 * before it sends events, so handlers see the new pose. Either may run code that changes playback,
 * so the step watches the caller's serial and leaves the cursor alone once interrupted.
 */
#include "platform/anim/playback.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/camera/post_process_volume.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_mesh_3d.h"

namespace platform {
namespace {

// Full cycles of a looping state whose events fire in one step; beyond that they are skipped.
constexpr int kMaxEventCycles = 64;
// A looping state's cycle count stops here (a tiny length or a huge step would pass an int's range).
constexpr int kMaxCycles = std::numeric_limits<int>::max();

// The float form of kMaxCycles rounds up to 2^31, so a value below it fits an int after the cast.
// Anything else, NaN included, fails the comparison and gives kMaxCycles.
int WholeCycles(float cycles) {
    return cycles < static_cast<float>(kMaxCycles) ? static_cast<int>(std::floor(cycles)) : kMaxCycles;
}

Vector4 FromColor(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}
Color ToColor(const Vector4& v) {
    return {v.x, v.y, v.z, v.w};
}

void Warn(std::string_view owner, const AnimatorState& state, const AnimationTrack& track,
          const char* problem) {
    Debug::LogWarning("Animation on '" + std::string(owner) + "': state '" + state.name + "' animates '" +
                      track.path + "', " + problem);
}

// Picks what a track writes on `object` and reads its present value.
void BindTarget(TrackBinding& binding, GameObject& object) {
    // Sets target, component and initial value together, because Write later casts the component
    // by the target alone. A property with no matching component never gets here, so its target
    // stays None and Bind warns.
    auto use = [&](BoundTarget target, Component* component, Vector4 initial) {
        binding.target = target;
        binding.component = component;
        binding.initial = initial;
    };
    auto* group = object.GetComponent<CanvasGroup>();
    auto* graphic = object.GetComponent<Graphic>();
    auto* label = object.GetComponent<TextMesh3D>();
    Transform& node = object.transform();
    switch (binding.track->property) {
        case AnimatedProperty::Active:
            // The active flag belongs to the GameObject, so this case fills `object` and leaves
            // `component` null.
            binding.target = BoundTarget::ObjectActive;
            binding.object = &object;
            binding.initial = {object.activeSelf() ? 1.0f : 0.0f, 0, 0, 0};
            return;
        case AnimatedProperty::Scale:
            return use(BoundTarget::Scale, &node, Vector4(node.localScale(), 0));
        case AnimatedProperty::Position:
            // A RectTransform is tried first, so a UI object moves by anchoredPosition and its
            // local position is not written.
            if (auto* rect = object.GetComponent<RectTransform>())
                return use(BoundTarget::AnchoredPosition, rect, Vector4(rect->anchoredPosition, 0, 0));
            return use(BoundTarget::LocalPosition, &node, Vector4(node.localPosition(), 0));
        case AnimatedProperty::Alpha:
            // The first match wins: with both a CanvasGroup and a Graphic on the object, only the
            // group's alpha is animated.
            if (group) return use(BoundTarget::GroupAlpha, group, {group->alpha, 0, 0, 0});
            if (graphic) return use(BoundTarget::GraphicAlpha, graphic, {graphic->color.a, 0, 0, 0});
            if (label) return use(BoundTarget::LabelAlpha, label, {label->color.a, 0, 0, 0});
            if (auto* volume = object.GetComponent<PostProcessVolume>())
                return use(BoundTarget::VolumeWeight, volume, {volume->weight, 0, 0, 0});
            return;
        case AnimatedProperty::Color:
            if (graphic) return use(BoundTarget::GraphicColor, graphic, FromColor(graphic->color));
            if (label) return use(BoundTarget::LabelColor, label, FromColor(label->color));
            return;
        case AnimatedProperty::FillAmount:
            if (auto* image = object.GetComponent<Image>())
                return use(BoundTarget::ImageFill, image, {image->fillAmount, 0, 0, 0});
            return;
    }
}

// Position targets take `value` as an offset from the bound position; the others as the value.
void Write(const TrackBinding& binding, const Vector4& value) {
    // Handled before the component lookup, since this kind of binding has no component and would
    // be dropped by the null check.
    if (binding.target == BoundTarget::ObjectActive) {
        if (GameObject* object = binding.object.get()) object->SetActive(value.x >= 0.5f);
        return;
    }
    Component* component = binding.component.get();
    if (!component) return;
    switch (binding.target) {
        case BoundTarget::Scale:
            static_cast<Transform*>(component)->SetLocalScale(Vector3(value));
            break;
        case BoundTarget::LocalPosition:
            // The offset is added to the bound position, not the present one, so repeated writes
            // do not pile up: bound at x = 10, a value of 5 gives 15 on every call.
            static_cast<Transform*>(component)->SetLocalPosition(Vector3(binding.initial) + Vector3(value));
            break;
        case BoundTarget::AnchoredPosition:
            static_cast<RectTransform*>(component)->anchoredPosition =
                Vector2(binding.initial) + Vector2(value);
            break;
        case BoundTarget::GroupAlpha:
            static_cast<CanvasGroup*>(component)->alpha = value.x;
            break;
        case BoundTarget::GraphicAlpha:
            // Touches only alpha, so a colour set elsewhere keeps its red, green and blue.
            static_cast<Graphic*>(component)->color.a = value.x;
            break;
        case BoundTarget::GraphicColor:
            static_cast<Graphic*>(component)->color = ToColor(value);
            break;
        case BoundTarget::LabelAlpha:
            static_cast<TextMesh3D*>(component)->color.a = value.x;
            break;
        case BoundTarget::LabelColor:
            static_cast<TextMesh3D*>(component)->color = ToColor(value);
            break;
        case BoundTarget::ImageFill:
            static_cast<Image*>(component)->fillAmount = value.x;
            break;
        case BoundTarget::VolumeWeight:
            static_cast<PostProcessVolume*>(component)->weight = value.x;
            break;
        case BoundTarget::None:
        case BoundTarget::ObjectActive:
            break;
    }
}

bool IsOffset(BoundTarget target) {
    return target == BoundTarget::LocalPosition || target == BoundTarget::AnchoredPosition;
}

// `serial` must refer to the owner's live counter, not a copy, or a change made by a handler would
// go unseen. `expected` is the value taken when the step began.
bool Interrupted(const Component& owner, const std::uint32_t& serial, std::uint32_t expected) {
    return serial != expected || !owner.isActiveAndEnabled();
}

// Sends the events with from <= time <= to (from itself only when inclusive); false if interrupted.
bool SendEvents(const AnimatorState& state, float from, float to, bool inclusive, const Component& owner,
                const std::uint32_t& serial) {
    std::uint32_t expected = serial;
    for (const AnimationEventKey& event : state.events) {
        // Stopping at the first later event relies on state.events being in ascending time order.
        if (event.time > to) break;
        // The start is normally left out because the previous step already sent events at that
        // time. Steps from 0.1 to 0.2 and on to 0.3 send an event at 0.2 once.
        if (event.time < from || (event.time == from && !inclusive)) continue;
        if (!owner.gameObject().SendMessage(event.method))
            Debug::LogWarning("Animation event '" + event.method + "' of state '" + state.name +
                              "' has no receiver on '" + owner.gameObject().name + "'");
        // Checked after each message, so no later event of this state is sent once a handler has
        // switched playback or disabled the owner.
        if (Interrupted(owner, serial, expected)) return false;
    }
    return true;
}

StepOutcome StepLooping(PlaybackCursor& cursor, const AnimatorState& state, const StateBinding& binding,
                        float seconds, const Component& owner, const std::uint32_t& serial) {
    std::uint32_t expected = serial;
    float length = state.length();
    float from = cursor.time;
    float to = from + seconds;
    int wraps = 0;
    if (to >= length) {
        wraps = WholeCycles(to / length);
        to = std::clamp(std::fmod(to, length), 0.0f, std::nextafter(length, 0.0f));
    }
    binding.Apply(to);
    // The pose itself can interrupt, for instance when a track deactivates the owner's object.
    if (Interrupted(owner, serial, expected)) return StepOutcome::Interrupted;
    bool inclusive = cursor.includeStart;
    if (wraps > 0) {
        if (!SendEvents(state, from, length, inclusive, owner, serial)) return StepOutcome::Interrupted;
        // Starts at 1 because the send above already finished the first cycle. The cap drops only
        // events; the pose and the loop count still cover the whole step.
        for (int cycle = 1; cycle < std::min(wraps, kMaxEventCycles); ++cycle) {
            if (!SendEvents(state, 0, length, true, owner, serial)) return StepOutcome::Interrupted;
        }
        // The last stretch starts a new cycle, so events at time 0 are included.
        from = 0;
        inclusive = true;
    }
    if (!SendEvents(state, from, to, inclusive, owner, serial)) return StepOutcome::Interrupted;
    // The cursor is written only after the last interruption check, so a handler that has already
    // placed it elsewhere is not overwritten.
    cursor.time = to;
    // Compares with the room left before adding, because the sum itself could overflow an int.
    cursor.loops = wraps > kMaxCycles - cursor.loops ? kMaxCycles : cursor.loops + wraps;
    cursor.includeStart = false;
    return StepOutcome::Running;
}

}  // namespace

void StateBinding::Bind(const AnimatorState& state, Transform& root, std::string_view owner) {
    _tracks.clear();
    for (const AnimationTrack& track : state.tracks) {
        TrackBinding& binding = _tracks.emplace_back();
        // Keeps a pointer into state.tracks, so the state must outlive this binding and its track
        // list must not be rebuilt before the next Bind.
        binding.track = &track;
        if (track.keys.empty() && track.curve.empty()) continue;  // reported by Prepare
        Transform* node = track.path.empty() ? &root : root.Find(track.path);
        // The entry stays in the list with target None, which Apply and Restore skip, so one bad
        // path does not stop the other tracks.
        if (!node) {
            Warn(owner, state, track, "which does not exist");
            continue;
        }
        BindTarget(binding, node->gameObject());
        if (binding.target == BoundTarget::None)
            Warn(owner, state, track, "which has no component for that property");
    }
}

void StateBinding::Apply(float time) const {
    for (const TrackBinding& binding : _tracks) {
        if (binding.target != BoundTarget::None) Write(binding, binding.track->Evaluate(time));
    }
}

void StateBinding::Restore() const {
    for (const TrackBinding& binding : _tracks) {
        // Write adds the bound position to offset targets, so they need a zero here; passing
        // `initial` would count that position twice.
        if (binding.target != BoundTarget::None)
            Write(binding, IsOffset(binding.target) ? Vector4(0) : binding.initial);
    }
}

// Whole part is completed cycles, fraction is the place in the current one: 2 loops and 0.5 s into
// a 2 s state give 2.25. A state without length has no fraction, so it reads 0 until finished and
// 1 after.
float PlaybackCursor::NormalizedTime(const AnimatorState& state) const {
    float length = state.length();
    if (length <= 0) return finished ? 1.0f : 0.0f;
    return static_cast<float>(loops) + time / length;
}

// Starts from a fresh cursor, which clears `finished` and lets events exactly at the new time fire
// on the next step. Events before it are not sent, and no pose is written here. For a 2 s state,
// 2.25 gives 2 loops and 0.5 s when looping, but the end, 2 s, when not.
void Seek(PlaybackCursor& cursor, int stateIndex, const AnimatorState& state, float normalizedTime) {
    cursor = PlaybackCursor{};
    cursor.state = stateIndex;
    float length = state.length();
    if (state.loop) {
        float cycles = std::max(0.0f, normalizedTime);
        cursor.loops = static_cast<int>(std::floor(cycles));
        cursor.time = (cycles - std::floor(cycles)) * length;
    } else {
        cursor.time = math::Clamp01(normalizedTime) * length;
    }
}

// A step past the end is cut to the end and the rest handed back: at 0.25 s of a 0.3 s state, a
// step of 0.1 poses 0.3 and leaves 0.05. A state of zero length ends on its first step. Stepping
// again after the end writes the end pose, sends no events and returns Ended again.
StepOutcome Step(PlaybackCursor& cursor, const AnimatorState& state, const StateBinding& binding,
                 float seconds, const Component& owner, const std::uint32_t& serial, float& leftover) {
    leftover = 0;
    if (state.loop) return StepLooping(cursor, state, binding, seconds, owner, serial);
    std::uint32_t expected = serial;
    float length = state.length();
    float to = cursor.time + seconds;
    bool ends = to >= length;
    float poseTime = ends ? length : to;
    binding.Apply(poseTime);
    if (Interrupted(owner, serial, expected)) return StepOutcome::Interrupted;
    if (!SendEvents(state, cursor.time, poseTime, cursor.includeStart, owner, serial))
        return StepOutcome::Interrupted;
    cursor.time = poseTime;
    cursor.includeStart = false;
    if (!ends) return StepOutcome::Running;
    cursor.finished = true;
    leftover = to - length;
    return StepOutcome::Ended;
}

}  // namespace platform
