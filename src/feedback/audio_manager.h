// AudioManager: the scene singleton with the game's two channels: one effects channel that plays
// one effect at a time (a new effect cuts off the one still playing), chosen by identifier through
// the cohort's AudioConfig, and the music channel. The player's switches (GameManager's
// SoundsMuted, MusicMuted) silence them; SoundEffects tells every AudioSourceController to re-read
// the sound switch. The game start hands over the configuration (InitializeAudio). Main thread only.
#pragma once

#include "core/game_manager_links.h"
#include "feedback/audio_config.h"
#include "gui/gui_links.h"
#include "platform/event/event.h"
#include "platform/object/object.h"
#include "services/generic_mb_singletone.h"

namespace platform {
class AudioSource;
}

class AudioManager : public GenericMBSingletone<AudioManager>, public AudioLink, public SoundLink {
public:
    platform::Event<> SoundEffects;
    platform::Ref<platform::AudioSource> MusicSource;
    platform::Ref<platform::AudioSource> EffectsSource;
    // The active mapping (the game start's copy of the cohort's configuration).
    const AudioConfig* _audioConfig = nullptr;

    void InitializeAudio(const AudioConfig& audioConfig) override;
    void MuteMusic() override;
    void MuteSounds() override;
    void PlaySound(AudioClipsEnum soundType) override;
};
