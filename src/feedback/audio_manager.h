// AudioManager: the scene singleton with the game's sound channels: one effects channel that plays
// one effect at a time (a new effect cuts off the one still playing), chosen by identifier through
// the cohort's AudioConfig; the music channel; and two looping channels of the round, the engine
// (its pitch and loudness follow the player's speed) and the alarm of a cycle's critical stage
// (its pitch climbs as the stage runs out). The player's switches (GameManager's SoundsMuted,
// MusicMuted) silence them; SoundEffects tells every AudioSourceController to re-read the sound
// switch. A level's end plays its sting (Finish for a win, Lose for a loss; on the sting channel)
// and stops the round's loops, which never play while no level runs. The game start hands over the
// configuration (InitializeAudio). Main thread only.
#pragma once

#include <string>

#include "core/audio_config.h"
#include "core/game_manager_links.h"
#include "core/game_state.h"
#include "core/generic_mb_singletone.h"
#include "platform/event/event.h"
#include "platform/object/math.h"
#include "platform/object/object.h"

namespace platform {
class AudioSource;
}

class AudioManager : public GenericMBSingletone<AudioManager>, public AudioLink {
public:
    platform::Event<> SoundEffects;
    platform::Ref<platform::AudioSource> MusicSource;
    platform::Ref<platform::AudioSource> EffectsSource;
    // Looping channels of the round (scene settings; each optional).
    platform::Ref<platform::AudioSource> EngineSource;
    platform::Ref<platform::AudioSource> AlarmSource;
    // Plays the level's end stings (optional: the effects channel when absent).
    platform::Ref<platform::AudioSource> StingSource;
    // Engine pitch and volume at a standstill (x) and at full speed (y).
    platform::Vector2 EnginePitch{0.7f, 1.8f};
    platform::Vector2 EngineVolume{0.15f, 0.35f};
    // Alarm pitch at the critical stage's start (x) and at its end (y).
    platform::Vector2 AlarmPitch{1.0f, 1.8f};
    // An event this far from the player's car or farther sounds at HearingFloor of its volume.
    float HearingDistance = 60;
    float HearingFloor = 0.3f;
    // The active mapping (the game start's copy of the cohort's configuration).
    const AudioConfig* _audioConfig = nullptr;

    void InitializeAudio(const AudioConfig& audioConfig) override;
    void MuteMusic() override;
    // Raises SoundEffects; with sounds muted the round's loops stop.
    void MuteSounds() override;
    void PlaySound(AudioClipsEnum soundType) override;
    // An effect at `volume` (0..1) of the effects channel's volume.
    void PlaySound(AudioClipsEnum soundType, float volume);
    // An effect of the round at `position`: quieter the farther it is from the player's car.
    void PlaySoundAt(AudioClipsEnum soundType, const platform::Vector3& position);

    // Every frame the player's car drives: its speed as a share of full speed (0..1).
    void DriveEngine(float speedShare);
    void StopEngine();
    // The critical stage started with `seconds` left: the alarm climbs until they have run out.
    void StartAlarm(float seconds);
    void StopAlarm();

    void Start() override;
    void Update() override;

protected:
    void OnDestroyed() override;

private:
    void OnGameStateChanged(GameState state);
    // The mapped clip, or null after the "not found" warning.
    const std::string* ClipFor(AudioClipsEnum soundType) const;
    // An effect on `source` (nothing when muted, unmapped or without a source).
    void PlayOn(platform::AudioSource* source, AudioClipsEnum soundType, float volume);
    // True when the round's loops may play: sounds on and a level running.
    bool LoopsAllowed() const;

    float _alarmLength = 0;
    float _alarmLeft = 0;
    platform::Ref<platform::Component> _stateSource;
    platform::ListenerToken _stateToken = 0;
};
