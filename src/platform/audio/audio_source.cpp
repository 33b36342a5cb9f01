/*
 * Ties the component's fields to one mixer voice. Play loads the clip, starts a voice and keeps
 * its handle for the other methods; a later change of volume, pitch or mute reaches that voice
 * only through ApplyVolume, while clip and loop wait for the next Play.
 */
#include "platform/audio/audio_source.h"

#include "platform/reflect/registry.h"

namespace platform {

VANTOR_REGISTER_COMPONENT(platform::AudioSource) {
    type.Field("clip", &AudioSource::clip);
    type.Field("volume", &AudioSource::volume);
    type.Field("pitch", &AudioSource::pitch);
    type.Field("loop", &AudioSource::loop);
    type.Field("mute", &AudioSource::mute);
    type.Field("playOnAwake", &AudioSource::playOnAwake);
}

void AudioSource::Play(float gain) {
    _gain = gain;
    AudioMixer::Stop(_voice);
    // Skips the lookup by path while the same clip is replayed.
    if (_loadedPath != clip || !_loaded) {
        _loadedPath = clip;
        _loaded = clip.empty() ? nullptr : AudioClips::Load(clip);
    }
    _voice = AudioMixer::Play(_loaded, mute ? 0.0f : volume * _gain, loop);
    // Must follow Play, which starts each voice at rate 1.
    if (pitch != 1) AudioMixer::SetRate(_voice, pitch);
}

void AudioSource::Stop() {
    AudioMixer::Stop(_voice);
    _voice = {};
}

bool AudioSource::isPlaying() const {
    return AudioMixer::IsPlaying(_voice);
}

void AudioSource::ApplyVolume() {
    AudioMixer::SetVolume(_voice, mute ? 0.0f : volume * _gain);
    AudioMixer::SetRate(_voice, pitch);
}

void AudioSource::Start() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace platform
