/*
 * Plays one state at a time from the first layer of a controller on the component's own object.
 * EnsureBound ties the states to their targets, Play places the cursor and writes the first pose,
 * and Update moves the cursor on through Step. Play and Stop raise _serial, so a Step whose event
 * handler called either of them notices and leaves the cursor alone.
 */
#include "platform/anim/clip_player.h"

#include <string>

#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/time/time.h"

namespace platform {

VANTOR_REGISTER_COMPONENT(platform::ClipPlayer) {
    type.Field("clips", &ClipPlayer::clips);
    type.Field("clip", &ClipPlayer::clip);
    type.Field("playAutomatically", &ClipPlayer::playAutomatically);
    type.Field("speed", &ClipPlayer::speed);
    type.Field("updateMode", &ClipPlayer::updateMode);
}

bool ClipPlayer::EnsureBound() {
    AnimatorController* asset = clips.get();
    if (!asset) return false;
    // A new asset has all its states bound together before one of them plays, so the position
    // offsets of its clips share one base. _bindings[i] belongs to states[i], and _bound keeps
    // alive the tracks that the bindings point into.
    if (asset == _bound.get()) return true;
    asset->Prepare(clips.path().empty() ? "clips of '" + gameObject().name + "'" : clips.path());
    _bound = clips.shared();
    _playing = false;
    _cursor = PlaybackCursor{};
    _bindings.clear();
    if (asset->layers.empty()) return true;
    const auto& states = asset->layers.front().states;
    _bindings.resize(states.size());
    for (std::size_t s = 0; s < states.size(); ++s)
        _bindings[s].Bind(states[s], transform(), gameObject().name);
    return true;
}

const AnimatorState* ClipPlayer::Current() const {
    if (!_bound || _cursor.state < 0) return nullptr;
    return &_bound->layers.front().states[static_cast<std::size_t>(_cursor.state)];
}

bool ClipPlayer::Play() {
    if (!clip.empty()) return Play(clip);
    if (!EnsureBound() || _bindings.empty()) {
        Debug::LogWarning("ClipPlayer on '" + gameObject().name + "' has no clips to play");
        return false;
    }
    return Play(_bound->layers.front().states.front().name);
}

bool ClipPlayer::Play(std::string_view clipName) {
    int index = EnsureBound() && !_bound->layers.empty() ? _bound->layers.front().FindState(clipName) : -1;
    if (index < 0) {
        Debug::LogWarning("ClipPlayer on '" + gameObject().name + "' has no clip '" + std::string(clipName) +
                          "'");
        return false;
    }
    const AnimatorState& state = _bound->layers.front().states[static_cast<std::size_t>(index)];
    Seek(_cursor, index, state, 0);
    ++_serial;
    _playing = true;
    // Shows the first pose at once. Events at time 0 wait for the next Step, which includes them
    // because Seek reset the cursor.
    _bindings[static_cast<std::size_t>(index)].Apply(0);
    return true;
}

void ClipPlayer::Stop() {
    _playing = false;
    ++_serial;
}

bool ClipPlayer::IsPlaying(std::string_view clipName) const {
    const AnimatorState* state = Current();
    return _playing && state && state->name == clipName;
}

void ClipPlayer::Start() {
    if (playAutomatically && !_playing) Play();
}

void ClipPlayer::Update() {
    const AnimatorState* state = Current();
    if (!_playing || !state || state->speed <= 0) return;
    float seconds =
        updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    float scaled = seconds * speed * state->speed;
    if (scaled <= 0) return;
    std::uint32_t serial = _serial;
    float leftover = 0;
    StepOutcome outcome = Step(_cursor, *state, _bindings[static_cast<std::size_t>(_cursor.state)], scaled,
                               *this, _serial, leftover);
    // Only a non-looping clip gets here; the time in leftover is dropped, as no next state
    // follows.
    if (outcome == StepOutcome::Ended && _serial == serial) _playing = false;
}

// Leaves _serial alone, because a running Step checks for a disabled owner itself. Enabling the
// component does not resume the clip; that takes another Play.
void ClipPlayer::OnDisable() {
    _playing = false;
}

}  // namespace platform
