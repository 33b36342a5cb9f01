// AudioClip: a sound as mono float samples at the mixer's rate. AudioClips::Load resolves a clip
// path once and keeps it for the process: a WAV file under the resources (path + ".wav",
// converted to the mixer's format) or, when there is none, the synthesised sound named by the
// path's last part, as audio/sounds.json describes it (platform/audio/sound_synthesis.h; the
// alarm, engine and music loop seamlessly). A path that is neither gives null and one warning.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr int kAudioSampleRate = 44100;

struct AudioClip {
    std::string name;
    std::vector<float> samples;

    float length() const { return static_cast<float>(samples.size()) / static_cast<float>(kAudioSampleRate); }
};

class AudioClips {
public:
    static const AudioClip* Load(std::string_view path);
    // The synthesised sound of that name, or null.
    static const AudioClip* Synthesised(std::string_view name);
    // A run with no sound output: sounds synthesised from now on are silence of their true
    // length (kept apart from the heard ones), so voices still keep time while making them costs
    // next to nothing.
    static void SetSilent(bool silent);
};

}  // namespace platform
