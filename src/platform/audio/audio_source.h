// AudioSource: a sound player on an object, one clip at a time. Play starts the clip anew (a
// sound still playing is cut off); `mute` silences it without stopping it; `pitch` sets its rate; disabling
// the source stops it. `clip` is a resource path resolved by AudioClips (a file or a synthesised sound).
#pragma once

#include <string>

#include "platform/audio/audio_mixer.h"
#include "platform/object/component.h"

namespace platform {

class AudioSource final : public Component {
public:
    std::string clip;
    float volume = 1;
    // Playback rate: above 1 higher and faster, below 1 lower and slower.
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;

    // Starts the clip at `gain` times `volume` (a quieter or louder instance of the same sound).
    void Play(float gain = 1);
    void Stop();
    bool isPlaying() const;
    // Applies a change of volume, pitch or mute to the sound playing now.
    void ApplyVolume();
    // The clip now loaded (null when `clip` names none).
    const AudioClip* loadedClip() const { return _loaded; }

    void Start() override;
    void OnDisable() override;

private:
    VoiceHandle _voice;
    float _gain = 1;
    const AudioClip* _loaded = nullptr;
    std::string _loadedPath;
};

}  // namespace platform
