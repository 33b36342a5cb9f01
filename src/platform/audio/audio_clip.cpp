/*
 * Turns a clip path or a sound name into samples that are made once and kept. A lookup first
 * searches the map of the current mode; on a miss, Load tries a WAV file and then synthesis, while
 * Synthesised goes straight to synthesis. A failure is stored as null too, so neither the work nor
 * the warning repeats for that key and mode. The maps own the clips and never erase one, so
 * callers hold plain pointers.
 */
#include "platform/audio/audio_clip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "platform/audio/sound_synthesis.h"
#include "platform/log/debug.h"
#include "platform/resources/resources.h"

namespace platform {
namespace {

// Clips made now keep their length in silence (AudioClips::SetSilent).
bool& Silent() {
    static bool silent = false;
    return silent;
}

std::unique_ptr<AudioClip> Synthesise(std::string_view name) {
    auto clip = std::make_unique<AudioClip>();
    clip->name = std::string(name);
    if (!SynthesiseSound(name, Silent(), clip->samples)) return nullptr;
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
    // SDL converts in place, so the buffer must have room for the largest intermediate form,
    // len_mult times the source bytes.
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
    // len_cvt counts bytes after conversion: 88200 bytes are 22050 floats, half a second.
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
    // The prefix keeps this entry apart from a Load of the same name, which may have found a file
    // instead.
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
    // Reached when there is no WAV file and also when one exists but could not be read. Only this
    // fallback obeys the silent mode; a WAV file is loaded with its real samples either way.
    if (!clip) clip = Synthesise(name);
    if (!clip) Debug::LogWarning("No sound file or synthesised sound for '" + std::string(path) + "'");
    const AudioClip* result = clip.get();
    cache.emplace(std::string(path), std::move(clip));
    return result;
}

}  // namespace platform
