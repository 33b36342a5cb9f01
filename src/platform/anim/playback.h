// Shared machinery of Animator and ClipPlayer (not for game code): a state's tracks bound to the
// objects they write, and a cursor that advances through a state, writing its pose and firing its
// events. Bindings hold Refs, so a destroyed target is skipped rather than written.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/object/object.h"

namespace platform {

class Component;
class GameObject;
class Transform;

enum class BoundTarget {
    None,
    ObjectActive,
    Scale,
    LocalPosition,
    AnchoredPosition,
    GroupAlpha,
    GraphicAlpha,
    GraphicColor,
    LabelAlpha,
    LabelColor,
    ImageFill,
    VolumeWeight
};

struct TrackBinding {
    const AnimationTrack* track = nullptr;
    BoundTarget target = BoundTarget::None;
    Ref<GameObject> object;
    Ref<Component> component;
    // The value when bound: what Restore writes back, and the base position offsets add to.
    Vector4 initial{0, 0, 0, 0};
};

class StateBinding {
public:
    // Resolves every track of `state` under `root`; `owner` (the object's name) goes into warnings.
    // Reuses its storage, so binding again allocates nothing once warm.
    void Bind(const AnimatorState& state, Transform& root, std::string_view owner);
    // Writes the pose at `time` seconds into the state.
    void Apply(float time) const;
    // Writes back the values the targets had when bound.
    void Restore() const;

private:
    std::vector<TrackBinding> _tracks;
};

struct PlaybackCursor {
    int state = -1;
    // Seconds into the current cycle.
    float time = 0;
    // Completed cycles of a looping state.
    int loops = 0;
    // Events exactly at `time` still fire (the state was just entered or wrapped).
    bool includeStart = true;
    // A non-looping state reached its end.
    bool finished = false;

    float NormalizedTime(const AnimatorState& state) const;
};

enum class StepOutcome { Running, Ended, Interrupted };

// Advances `cursor` through `state` by `seconds` of state time: writes the pose, then sends the
// events passed on the way to `owner`'s object. Ended: a non-looping state reached its end and
// `leftover` holds the state seconds beyond it. Interrupted: a handler changed what plays (moved
// `serial`) or disabled the owner; nothing of the state is touched after that.
StepOutcome Step(PlaybackCursor& cursor, const AnimatorState& state, const StateBinding& binding,
                 float seconds, const Component& owner, const std::uint32_t& serial, float& leftover);

// Places a cursor at a normalised time of a state (looping states take whole cycles from it).
void Seek(PlaybackCursor& cursor, int stateIndex, const AnimatorState& state, float normalizedTime);

}  // namespace platform
