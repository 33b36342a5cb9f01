#include "platform/audio/audio_clip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "platform/log/debug.h"
#include "platform/random/random.h"
#include "platform/resources/resources.h"

namespace platform {
namespace {

constexpr float kTau = 6.2831853f;

// Clips made now keep their length in silence (AudioClips::SetSilent).
bool& Silent() {
    static bool silent = false;
    return silent;
}

// Writes a tone into `out` from `start` seconds: frequency gliding from f0 to f1, a short attack
// and an exponential decay, a blend of sine and triangle for a soft, rounded timbre.
void Tone(std::vector<float>& out, float start, float duration, float f0, float f1, float volume, float decay,
          float triangle = 0.3f) {
    const int first = static_cast<int>(start * kAudioSampleRate);
    const int count = static_cast<int>(duration * kAudioSampleRate);
    if (static_cast<int>(out.size()) < first + count)
        out.resize(static_cast<std::size_t>(first + count), 0.0f);
    if (Silent()) return;
    float phase = 0;
    // The decay as a factor per sample: no exponential per sample.
    const float fade = std::exp(-decay / kAudioSampleRate);
    float decayed = 1;
    for (int i = 0; i < count; ++i, decayed *= fade) {
        float t = static_cast<float>(i) / kAudioSampleRate;
        float frequency = f0 + (f1 - f0) * (t / duration);
        phase += frequency / kAudioSampleRate;
        phase -= std::floor(phase);
        float sine = std::sin(kTau * phase);
        float tri = 4 * std::abs(phase - 0.5f) - 1;
        float attack = std::min(1.0f, t / 0.004f);
        float release = std::min(1.0f, (duration - t) / 0.01f);
        float envelope = attack * release * decayed;
        out[static_cast<std::size_t>(first + i)] +=
            volume * envelope * ((1 - triangle) * sine + triangle * tri);
    }
}

// Low-passed noise: a splash or the noisy part of a thump.
void Noise(std::vector<float>& out, float start, float duration, float volume, float decay, float smoothing) {
    const int first = static_cast<int>(start * kAudioSampleRate);
    const int count = static_cast<int>(duration * kAudioSampleRate);
    if (static_cast<int>(out.size()) < first + count)
        out.resize(static_cast<std::size_t>(first + count), 0.0f);
    if (Silent()) return;
    std::uint32_t state = 0x9E3779B9u;
    float filtered = 0;
    const float fade = std::exp(-decay / kAudioSampleRate);
    float decayed = 1;
    for (int i = 0; i < count; ++i, decayed *= fade) {
        state = state * 1664525u + 1013904223u;
        float white = static_cast<float>(state >> 8) / static_cast<float>(1 << 24) * 2 - 1;
        filtered += (white - filtered) * smoothing;
        float t = static_cast<float>(i) / kAudioSampleRate;
        float attack = std::min(1.0f, t / 0.01f);
        out[static_cast<std::size_t>(first + i)] += volume * attack * decayed * filtered;
    }
}

// A light loop in C major (C, Am, F, G) at 112 beats a minute: bass on the beat, an arpeggio in
// eighths above it.
void Music(std::vector<float>& out) {
    const float beat = 60.0f / 112.0f;
    const float chords[4][3] = {{261.63f, 329.63f, 392.00f},
                                {220.00f, 261.63f, 329.63f},
                                {174.61f, 220.00f, 261.63f},
                                {196.00f, 246.94f, 293.66f}};
    const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    out.assign(static_cast<std::size_t>(16 * beat * kAudioSampleRate), 0.0f);
    for (int bar = 0; bar < 4; ++bar) {
        for (int b = 0; b < 4; ++b) {
            float at = (static_cast<float>(bar) * 4 + static_cast<float>(b)) * beat;
            Tone(out, at, beat * 0.95f, chords[bar][0] * 0.5f, chords[bar][0] * 0.5f, 0.16f, 3.0f, 0.6f);
        }
        for (int e = 0; e < 8; ++e) {
            float at = (static_cast<float>(bar) * 4 + static_cast<float>(e) * 0.5f) * beat;
            float note = chords[bar][pattern[e]] * 2;
            Tone(out, at, beat * 0.48f, note, note, 0.07f, 6.0f, 0.2f);
        }
    }
    out.resize(static_cast<std::size_t>(16 * beat * kAudioSampleRate));
}

// A seamless engine loop: a low hum of a few harmonics whose loudness pulses twice per
// revolution, an exact number of periods long so the loop has no seam.
void Engine(std::vector<float>& out) {
    constexpr int kPeriod = 600;  // samples: 73.5 Hz at the mixer's rate
    constexpr int kPeriods = 36;
    const float harmonics[] = {1.0f, 0.55f, 0.3f, 0.16f, 0.08f};
    out.assign(static_cast<std::size_t>(kPeriod * kPeriods), 0.0f);
    if (Silent()) return;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float phase = static_cast<float>(i % kPeriod) / kPeriod;
        float value = 0;
        for (int h = 0; h < 5; ++h)
            value += harmonics[h] * std::sin(kTau * phase * static_cast<float>(h + 1));
        float pulse =
            0.75f + 0.25f * std::sin(kTau * static_cast<float>(i % (kPeriod / 2)) / (kPeriod / 2.0f));
        out[i] = 0.16f * pulse * value;
    }
}

std::unique_ptr<AudioClip> Synthesise(std::string_view name) {
    auto clip = std::make_unique<AudioClip>();
    clip->name = std::string(name);
    std::vector<float>& s = clip->samples;
    if (name == "tap") {
        Tone(s, 0, 0.07f, 900, 620, 0.35f, 45);
    } else if (name == "coin") {
        Tone(s, 0, 0.06f, 1318.5f, 1318.5f, 0.22f, 30, 0.1f);
        Tone(s, 0.05f, 0.16f, 1975.5f, 1975.5f, 0.22f, 22, 0.1f);
    } else if (name == "finish") {
        const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
        for (int i = 0; i < 4; ++i)
            Tone(s, 0.11f * static_cast<float>(i), i == 3 ? 0.6f : 0.14f, notes[i], notes[i], 0.25f,
                 i == 3 ? 4 : 12);
    } else if (name == "deceleration") {
        Tone(s, 0, 0.45f, 420, 140, 0.25f, 5, 0.5f);
    } else if (name == "skin_select") {
        Tone(s, 0, 0.05f, 990, 990, 0.22f, 40);
    } else if (name == "skin_select_finish") {
        Tone(s, 0, 0.4f, 659.25f, 659.25f, 0.16f, 6);
        Tone(s, 0.06f, 0.4f, 830.6f, 830.6f, 0.16f, 6);
        Tone(s, 0.12f, 0.5f, 987.8f, 987.8f, 0.16f, 5);
    } else if (name == "water") {
        Noise(s, 0, 0.5f, 0.5f, 7, 0.08f);
    } else if (name == "impact") {
        Tone(s, 0, 0.22f, 95, 45, 0.6f, 14, 0.0f);
        Noise(s, 0, 0.12f, 0.3f, 30, 0.2f);
    } else if (name == "key") {
        // A bell: two notes with a faint inharmonic partial.
        Tone(s, 0, 0.5f, 1568.0f, 1568.0f, 0.17f, 6, 0.0f);
        Tone(s, 0, 0.25f, 1568.0f * 2.76f, 1568.0f * 2.76f, 0.04f, 16, 0.0f);
        Tone(s, 0.09f, 0.7f, 2093.0f, 2093.0f, 0.17f, 5, 0.0f);
    } else if (name == "explosion") {
        Noise(s, 0, 1.0f, 0.6f, 4.5f, 0.04f);
        Tone(s, 0, 0.7f, 80, 32, 0.4f, 5, 0.0f);
    } else if (name == "lose") {
        const float notes[] = {392.0f, 329.63f, 261.63f};
        for (int i = 0; i < 3; ++i)
            Tone(s, 0.16f * static_cast<float>(i), i == 2 ? 0.7f : 0.18f, notes[i],
                 i == 2 ? 220.0f : notes[i], 0.24f, i == 2 ? 3 : 10, 0.4f);
    } else if (name == "engine") {
        Engine(s);
    } else if (name == "alarm") {
        // One beep of a loop that the caller speeds up.
        Tone(s, 0, 0.13f, 880, 1046.5f, 0.2f, 4, 0.5f);
        s.resize(static_cast<std::size_t>(0.4f * kAudioSampleRate), 0.0f);
    } else if (name == "beep") {
        Tone(s, 0, 0.12f, 1046.5f, 1046.5f, 0.22f, 8, 0.6f);
    } else if (name == "music") {
        Music(s);
    } else {
        return nullptr;
    }
    return clip;
}

// Converts a WAV file to mono float samples at the mixer's rate; null when it cannot be read.
std::unique_ptr<AudioClip> LoadWav(const std::string& file, std::string_view name) {
    SDL_AudioSpec wavFormat;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &wavFormat, &buffer, &length)) {
        Debug::LogWarning("The sound file " + file + " cannot be read: " + SDL_GetError());
        return nullptr;
    }
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_F32SYS, 1,
                          kAudioSampleRate) < 0) {
        SDL_FreeWAV(buffer);
        Debug::LogWarning("The sound file " + file + " has a format that cannot be converted");
        return nullptr;
    }
    std::vector<Uint8> work(static_cast<std::size_t>(length) *
                            static_cast<std::size_t>(std::max(1, convert.len_mult)));
    std::copy_n(buffer, length, work.begin());
    SDL_FreeWAV(buffer);
    convert.buf = work.data();
    convert.len = static_cast<int>(length);
    SDL_ConvertAudio(&convert);
    auto clip = std::make_unique<AudioClip>();
    clip->name = std::string(name);
    const float* samples = reinterpret_cast<const float*>(work.data());
    clip->samples.assign(samples, samples + convert.len_cvt / static_cast<int>(sizeof(float)));
    return clip;
}

// One store of clips for each mode, so a silent clip never stands in for a heard one.
std::map<std::string, std::unique_ptr<AudioClip>, std::less<>>& Cache() {
    static std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> heard, silent;
    return Silent() ? silent : heard;
}

}  // namespace

void AudioClips::SetSilent(bool silent) {
    Silent() = silent;
}

const AudioClip* AudioClips::Synthesised(std::string_view name) {
    std::string key = "synth:" + std::string(name);
    auto& cache = Cache();
    if (auto found = cache.find(key); found != cache.end()) return found->second.get();
    std::unique_ptr<AudioClip> clip = Synthesise(name);
    const AudioClip* result = clip.get();
    cache.emplace(key, std::move(clip));
    return result;
}

const AudioClip* AudioClips::Load(std::string_view path) {
    auto& cache = Cache();
    if (auto found = cache.find(path); found != cache.end()) return found->second.get();
    std::unique_ptr<AudioClip> clip;
    std::string_view name =
        path.substr(path.find_last_of('/') == std::string_view::npos ? 0 : path.find_last_of('/') + 1);
    if (Resources::Exists(std::string(path) + ".wav")) {
        if (auto file = Resources::Resolve(std::string(path) + ".wav")) clip = LoadWav(file->string(), name);
    }
    if (!clip) clip = Synthesise(name);
    if (!clip) Debug::LogWarning("No sound file or synthesised sound for '" + std::string(path) + "'");
    const AudioClip* result = clip.get();
    cache.emplace(std::string(path), std::move(clip));
    return result;
}

}  // namespace platform
