#include "platform/audio/audio_mixer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>

#include "platform/log/debug.h"

namespace platform {
namespace {

constexpr int kVoices = 24;

struct Voice {
    const AudioClip* clip = nullptr;
    double position = 0;
    float volume = 1;
    bool loop = false;
    bool active = false;
    std::uint32_t generation = 0;
    std::uint64_t startedSerial = 0;
};

struct MixerState {
    std::array<Voice, kVoices> voices;
    SDL_AudioDeviceID device = 0;
    std::uint64_t serial = 0;
    std::atomic<double> mixMilliseconds{0};
};

MixerState& State() {
    static MixerState state;
    return state;
}

// Holds the audio thread off the voice table while the game changes it.
class Lock {
public:
    Lock() : _device(State().device) {
        if (_device) SDL_LockAudioDevice(_device);
    }
    ~Lock() {
        if (_device) SDL_UnlockAudioDevice(_device);
    }

private:
    SDL_AudioDeviceID _device;
};

float Limit(float sample) {
    // Linear below 0.6, then a smooth knee towards 1.
    float magnitude = std::abs(sample);
    if (magnitude <= 0.6f) return sample;
    float over = magnitude - 0.6f;
    return std::copysign(0.6f + 0.4f * std::tanh(over / 0.4f), sample);
}

void DeviceCallback(void*, Uint8* stream, int bytes) {
    AudioMixer::Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

bool Valid(VoiceHandle handle) {
    return handle.slot >= 0 && handle.slot < kVoices &&
           State().voices[static_cast<std::size_t>(handle.slot)].generation == handle.generation;
}

}  // namespace

bool AudioMixer::Open() {
    MixerState& state = State();
    if (state.device) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(std::string("No audio (") + SDL_GetError() + "); the game plays silently");
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kAudioSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 512;
    wanted.callback = DeviceCallback;
    SDL_AudioSpec obtained{};
    state.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (!state.device) {
        Debug::LogWarning(std::string("The audio device cannot open (") + SDL_GetError() +
                          "); the game plays silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(state.device, 0);
    Debug::Log(std::string("Audio on ") + SDL_GetCurrentAudioDriver());
    return true;
}

void AudioMixer::Close() {
    MixerState& state = State();
    if (!state.device) return;
    SDL_CloseAudioDevice(state.device);
    state.device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioMixer::Mix(float* stereo, int frames) {
    auto started = std::chrono::steady_clock::now();
    std::fill(stereo, stereo + frames * 2, 0.0f);
    for (Voice& voice : State().voices) {
        if (!voice.active || !voice.clip || voice.clip->samples.empty()) continue;
        const std::vector<float>& samples = voice.clip->samples;
        std::size_t position = static_cast<std::size_t>(voice.position);
        for (int i = 0; i < frames; ++i) {
            if (position >= samples.size()) {
                if (!voice.loop) {
                    voice.active = false;
                    break;
                }
                position = 0;
            }
            float value = samples[position++] * voice.volume;
            stereo[2 * i] += value;
            stereo[2 * i + 1] += value;
        }
        voice.position = static_cast<double>(position);
    }
    for (int i = 0; i < frames * 2; ++i) stereo[i] = Limit(stereo[i]);
    State().mixMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

bool AudioMixer::isOpen() {
    return State().device != 0;
}

VoiceHandle AudioMixer::Play(const AudioClip* clip, float volume, bool loop) {
    if (!clip) return {};
    Lock lock;
    MixerState& state = State();
    int chosen = -1;
    for (int i = 0; i < kVoices && chosen < 0; ++i)
        if (!state.voices[static_cast<std::size_t>(i)].active) chosen = i;
    if (chosen < 0) {
        std::uint64_t oldest = UINT64_MAX;
        for (int i = 0; i < kVoices; ++i) {
            const Voice& voice = state.voices[static_cast<std::size_t>(i)];
            if (!voice.loop && voice.startedSerial < oldest) {
                oldest = voice.startedSerial;
                chosen = i;
            }
        }
    }
    if (chosen < 0) return {};
    Voice& voice = state.voices[static_cast<std::size_t>(chosen)];
    voice.clip = clip;
    voice.position = 0;
    voice.volume = std::clamp(volume, 0.0f, 1.0f);
    voice.loop = loop;
    voice.active = true;
    voice.startedSerial = ++state.serial;
    ++voice.generation;
    return {chosen, voice.generation};
}

void AudioMixer::Stop(VoiceHandle handle) {
    Lock lock;
    if (Valid(handle)) State().voices[static_cast<std::size_t>(handle.slot)].active = false;
}

void AudioMixer::SetVolume(VoiceHandle handle, float volume) {
    Lock lock;
    if (Valid(handle))
        State().voices[static_cast<std::size_t>(handle.slot)].volume = std::clamp(volume, 0.0f, 1.0f);
}

bool AudioMixer::IsPlaying(VoiceHandle handle) {
    Lock lock;
    return Valid(handle) && State().voices[static_cast<std::size_t>(handle.slot)].active;
}

void AudioMixer::AdvanceSilent(double seconds) {
    MixerState& state = State();
    if (state.device) return;
    for (Voice& voice : state.voices) {
        if (!voice.active || !voice.clip) continue;
        voice.position += seconds * kAudioSampleRate;
        double length = static_cast<double>(voice.clip->samples.size());
        if (voice.position < length) continue;
        if (voice.loop && length > 0)
            voice.position = std::fmod(voice.position, length);
        else
            voice.active = false;
    }
}

double AudioMixer::lastMixMilliseconds() {
    return State().mixMilliseconds;
}

void AudioMixer::StopAll() {
    Lock lock;
    for (Voice& voice : State().voices) voice.active = false;
}

}  // namespace platform
