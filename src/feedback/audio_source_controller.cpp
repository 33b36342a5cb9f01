/*
 * Keeps one audio source in step with the sound switch: Start subscribes to the audio manager's
 * broadcast, each broadcast runs UpdateAudioSource, and OnDestroy unsubscribes.
 */
#include "feedback/audio_source_controller.h"

#include "core/game_manager.h"
#include "feedback/audio_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"

VANTOR_REGISTER_COMPONENT(AudioSourceController) {
    type.Field("Source", &AudioSourceController::Source);
    type.Method("UpdateAudioSource", &AudioSourceController::UpdateAudioSource);
}

void AudioSourceController::Start() {
    Source = gameObject().GetComponent<platform::AudioSource>();
    // Without an audio manager at this moment the object stays unsubscribed; Start does not try
    // again later.
    if (AudioManager* manager = AudioManager::Instance()) {
        _listener = manager->SoundEffects.AddListener([this] { UpdateAudioSource(); });
        _listening = true;
    }
}

void AudioSourceController::UpdateAudioSource() {
    platform::AudioSource* source = Source.get();
    if (!source) return;
    const GameManager* manager = GameManager::Instance();
    source->mute = manager && manager->SoundsMuted;
    source->ApplyVolume();
}

void AudioSourceController::OnDestroy() {
    if (!_listening) return;
    // The listener captures this, so it must be removed before the component goes away.
    if (AudioManager* manager = AudioManager::Instance()) manager->SoundEffects.RemoveListener(_listener);
    _listening = false;
}
