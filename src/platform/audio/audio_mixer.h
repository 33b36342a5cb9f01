// AudioMixer: the one output. Open starts an SDL audio device (stereo, 44.1 kHz) that sums the
// playing voices on SDL's audio thread, with a gentle limiter whose ceiling (0.95) sits below full
// scale, so many sounds at once never clip. A voice plays at a rate (pitch) of its own.
// Without an open device (headless, or a device that cannot open: one log line) voices still
// start and end on the clock, silently, so the game's logic is the same either way. Voices come
// from a fixed table: starting one never allocates.
#pragma once

#include <cstdint>

#include "platform/audio/audio_clip.h"

namespace platform {

struct VoiceHandle {
    int slot = -1;
    std::uint32_t generation = 0;
};

inline constexpr float kMinRate = 0.25f;
inline constexpr float kMaxRate = 4.0f;

class AudioMixer {
public:
    static bool Open();
    static void Close();
    static bool isOpen();

    // Starts a clip; an invalid handle when every voice is busy (the oldest one-shot is taken
    // first) or the clip is null.
    static VoiceHandle Play(const AudioClip* clip, float volume, bool loop);
    static void Stop(VoiceHandle voice);
    static void SetVolume(VoiceHandle voice, float volume);
    // Playback rate (pitch and speed together), clamped to [kMinRate, kMaxRate]; a voice starts at 1.
    static void SetRate(VoiceHandle voice, float rate);
    static bool IsPlaying(VoiceHandle voice);
    // Advances silent voices by the frame's real time (headless, or no device).
    static void AdvanceSilent(double seconds);
    // Sums the playing voices into `frames` interleaved stereo frames and advances them: what the
    // device's callback runs on SDL's audio thread (hold the voices still meanwhile: benchmarks
    // and tests call it with no device open). Allocates nothing.
    static void Mix(float* stereo, int frames);
    // Holds every voice where it is, silent, until resumed (the game paused); a paused mixer
    // mixes silence and advances nothing.
    static void SetPaused(bool paused);
    static bool isPaused();
    // CPU time the device's last mixing call took, in milliseconds.
    static double lastMixMilliseconds();
    static void StopAll();
};

}  // namespace platform
