/*
 * Keeps a fixed table of voices and sums them into stereo frames. With a device open, Mix runs on
 * SDL's audio thread and moves the voices on, while the game's calls change the table under Lock;
 * with none, AdvanceSilent moves them instead. Play fills a slot and returns its number and
 * generation, which later calls check, so a handle whose slot has been reused does nothing. Voices
 * point at clips they do not own, so a clip must outlive its voice.
 */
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
    // Counted in clip samples and fractional, so that rates such as 1.5 do not drift.
    double position = 0;
    float volume = 1;
    // Samples of the clip per output frame: 1 plays it as it is, 2 an octave up.
    double rate = 1;
    bool loop = false;
    bool active = false;
    // Raised by each Play in this slot, which makes handles to the slot's earlier sounds invalid.
    std::uint32_t generation = 0;
    // Order of starting across the whole table; the lowest one-shot is the oldest.
    std::uint64_t startedSerial = 0;
};

struct MixerState {
    std::array<Voice, kVoices> voices;
    SDL_AudioDeviceID device = 0;
    std::uint64_t serial = 0;
    // This and the paused flag are atomic because the audio thread and the game share them without
    // taking Lock.
    std::atomic<double> mixMilliseconds{0};
    std::atomic<bool> paused{false};
};

MixerState& State() {
    static MixerState state;
    return state;
}

// Holds the audio thread off the voice table while the game changes it.
class Lock {
public:
    // SDL does not run the device's callback while the device is locked. Without a device there is
    // no audio thread to hold off, so nothing is locked.
    Lock() : _device(State().device) {
        if (_device) SDL_LockAudioDevice(_device);
    }
    ~Lock() {
        if (_device) SDL_UnlockAudioDevice(_device);
    }

private:
    SDL_AudioDeviceID _device;
};

// Linear below kKnee, then a smooth bend towards kCeiling, which even a saturated sum never
// reaches: the output stays below full scale whatever plays at once.
constexpr float kKnee = 0.6f;
constexpr float kCeiling = 0.95f;

float Limit(float sample) {
    float magnitude = std::abs(sample);
    if (magnitude <= kKnee) return sample;
    float over = magnitude - kKnee;
    // Dividing by the remaining range gives the curve a slope of 1 at the knee, so it joins the
    // straight part without a kink. A sum of 1.0 is 0.4 over the knee and comes out at about
    // 0.885.
    return std::copysign(kKnee + (kCeiling - kKnee) * std::tanh(over / (kCeiling - kKnee)), sample);
}

void DeviceCallback(void*, Uint8* stream, int bytes) {
    // A stereo frame is two floats, 8 bytes, so 4096 bytes are 512 frames.
    AudioMixer::Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

// The range test comes first because a default handle has slot -1. A valid handle may belong to a
// sound that has ended: the generation changes only when the slot is used again. Call it with Lock
// held.
bool Valid(VoiceHandle handle) {
    return handle.slot >= 0 && handle.slot < kVoices &&
           State().voices[static_cast<std::size_t>(handle.slot)].generation == handle.generation;
}

// Adds one voice into the output, reading its clip at the voice's rate (linear interpolation
// between neighbouring samples; a loop reads across its seam).
void MixVoice(Voice& voice, float* stereo, int frames) {
    const std::vector<float>& samples = voice.clip->samples;
    const double length = static_cast<double>(samples.size());
    double position = voice.position;
    for (int i = 0; i < frames; ++i) {
        if (position >= length) {
            if (!voice.loop) {
                voice.active = false;
                break;
            }
            // Wrapping keeps the part beyond the end, so a loop stays in time: with 100 samples,
            // position 101.5 becomes 1.5, not 0.
            position = std::fmod(position, length);
        }
        const std::size_t index = static_cast<std::size_t>(position);
        std::size_t next = index + 1;
        // At the last sample a loop blends towards its first one, while a one-shot has no
        // neighbour and holds its last value.
        if (next >= samples.size()) next = voice.loop ? 0 : index;
        const float fraction = static_cast<float>(position - static_cast<double>(index));
        const float value = (samples[index] + (samples[next] - samples[index]) * fraction) * voice.volume;
        stereo[2 * i] += value;
        stereo[2 * i + 1] += value;
        position += voice.rate;
    }
    voice.position = position;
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
    // Allowing no changes (the final 0) makes SDL convert for the hardware itself, so the callback
    // gets the float stereo at 44.1 kHz that Mix counts on.
    state.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (!state.device) {
        Debug::LogWarning(std::string("The audio device cannot open (") + SDL_GetError() +
                          "); the game plays silently");
        // Balances the SDL_InitSubSystem above, so a later Open starts from the same state.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens a device paused; the callback starts running here.
    SDL_PauseAudioDevice(state.device, 0);
    Debug::Log(std::string("Audio on ") + SDL_GetCurrentAudioDriver());
    return true;
}

// The voices stay in the table, so those still active carry on silently through AdvanceSilent.
void AudioMixer::Close() {
    MixerState& state = State();
    if (!state.device) return;
    SDL_CloseAudioDevice(state.device);
    state.device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioMixer::Mix(float* stereo, int frames) {
    auto started = std::chrono::steady_clock::now();
    // Voices add to the buffer, so it must start at zero; this is also the silence a paused mixer
    // returns.
    std::fill(stereo, stereo + frames * 2, 0.0f);
    if (State().paused) return;
    for (Voice& voice : State().voices) {
        if (!voice.active || !voice.clip || voice.clip->samples.empty()) continue;
        MixVoice(voice, stereo, frames);
    }
    // The limiter works on the finished sum, since voices that are each in range can exceed it
    // together.
    for (int i = 0; i < frames * 2; ++i) stereo[i] = Limit(stereo[i]);
    State().mixMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

bool AudioMixer::isOpen() {
    return State().device != 0;
}

// Takes the first free slot, or else cuts off the one-shot that started earliest. Loops are never
// taken, so with all 24 slots looping the handle returned is invalid.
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
    // The slot may still hold the last sound's rate; a caller wanting another sets it after Play.
    voice.rate = 1;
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

void AudioMixer::SetRate(VoiceHandle handle, float rate) {
    Lock lock;
    if (Valid(handle))
        State().voices[static_cast<std::size_t>(handle.slot)].rate = std::clamp(rate, kMinRate, kMaxRate);
}

bool AudioMixer::IsPlaying(VoiceHandle handle) {
    Lock lock;
    return Valid(handle) && State().voices[static_cast<std::size_t>(handle.slot)].active;
}

void AudioMixer::AdvanceSilent(double seconds) {
    MixerState& state = State();
    // With a device open, Mix already moves the voices, and moving them here too would run them at
    // double speed.
    if (state.device || state.paused) return;
    for (Voice& voice : state.voices) {
        if (!voice.active || !voice.clip) continue;
        // Half a second at rate 2 moves a voice by 44100 samples, the same distance Mix would
        // cover.
        voice.position += seconds * kAudioSampleRate * voice.rate;
        double length = static_cast<double>(voice.clip->samples.size());
        if (voice.position < length) continue;
        // An empty clip ends even when looping, as there is no length to wrap by.
        if (voice.loop && length > 0)
            voice.position = std::fmod(voice.position, length);
        else
            voice.active = false;
    }
}

void AudioMixer::SetPaused(bool paused) {
    MixerState& state = State();
    // The flag holds the voices when there is no device, or when Mix is called directly; pausing
    // the device stops the callback itself.
    state.paused = paused;
    if (state.device) SDL_PauseAudioDevice(state.device, paused ? 1 : 0);
}

bool AudioMixer::isPaused() {
    return State().paused;
}

double AudioMixer::lastMixMilliseconds() {
    return State().mixMilliseconds;
}

void AudioMixer::StopAll() {
    Lock lock;
    for (Voice& voice : State().voices) voice.active = false;
}

}  // namespace platform
