/*
 * Plays effects by identifier and applies the player's sound and music switches. The switches live
 * in GameManager and are read at each call, so a caller changes the flag first and then calls
 * MuteMusic or MuteSounds. InitializeAudio has to run before PlaySound can find a clip.
 */
#include "feedback/audio_manager.h"

#include <algorithm>
#include <string>

#include "core/game_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/reflect/registry.h"
#include "services/sdk_logger.h"

VANTOR_REGISTER_COMPONENT(AudioManager) {
    type.Field("SoundEffects", &AudioManager::SoundEffects);
    type.Field("MusicSource", &AudioManager::MusicSource);
    type.Field("EffectsSource", &AudioManager::EffectsSource);
    type.Method("MuteMusic", &AudioManager::MuteMusic);
    type.Method("MuteSounds", &AudioManager::MuteSounds);
}

namespace {

// An identifier without a registered name is shown as its number.
std::string ClipName(AudioClipsEnum clip) {
    for (const auto& [name, number] : platform::EnumNamesOf<AudioClipsEnum>())
        if (number == static_cast<int>(clip)) return name;
    return std::to_string(static_cast<int>(clip));
}

// The member pointer selects which switch to read; without a game manager nothing counts as muted.
bool Muted(bool GameManager::*flag) {
    const GameManager* manager = GameManager::Instance();
    return manager && manager->*flag;
}

}  // namespace

void AudioManager::InitializeAudio(const AudioConfig& audioConfig) {
    // Stores the address, not a copy, so the configuration must outlive its use here.
    _audioConfig = &audioConfig;
    MuteMusic();
}

void AudioManager::MuteMusic() {
    platform::AudioSource* music = MusicSource.get();
    if (!music) return;
    if (Muted(&GameManager::MusicMuted))
        music->Stop();
    else
        music->Play();
}

void AudioManager::MuteSounds() {
    // Each listener reads the sound switch itself; the event carries no value.
    SoundEffects.Invoke();
}

void AudioManager::PlaySound(AudioClipsEnum soundType) {
    if (Muted(&GameManager::SoundsMuted)) return;
    const AudioConfig* config = _audioConfig;
    std::size_t position = 0;
    bool found = false;
    if (config) {
        auto it = std::find(config->AudioClipsTypes.begin(), config->AudioClipsTypes.end(), soundType);
        position = static_cast<std::size_t>(it - config->AudioClipsTypes.begin());
        // The first matching identifier wins, and a clip list shorter than the identifier list
        // counts as not found. found is true only with a configuration present, which the use of
        // config below relies on.
        found = it != config->AudioClipsTypes.end() && position < config->AudioClips.size();
    }
    if (!found) {
        SdkLogger::Warning("Sount " + ClipName(soundType) + " not found");
        return;
    }
    platform::AudioSource* effects = EffectsSource.get();
    if (!effects) return;
    effects->clip = config->AudioClips[position];
    effects->Play();
}
