/*
 * Plays the music, one-shot effects, engine loop and alarm through audio sources. InitializeAudio
 * has to run before an effect can be found, because ClipFor searches the configuration it keeps.
 * Start subscribes to the game manager's state changes, which stop the loops and play the closing
 * sting. Update silences the loops while they are not allowed and otherwise moves the alarm's
 * pitch as its time runs out.
 */
#include "feedback/audio_manager.h"

#include <algorithm>
#include <string>

#include "core/game_manager.h"
#include "core/player_controller.h"
#include "core/sdk_logger.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/time/time.h"

VANTOR_REGISTER_COMPONENT(AudioManager) {
    type.Field("SoundEffects", &AudioManager::SoundEffects);
    type.Field("MusicSource", &AudioManager::MusicSource);
    type.Field("EffectsSource", &AudioManager::EffectsSource);
    type.Field("EngineSource", &AudioManager::EngineSource);
    type.Field("AlarmSource", &AudioManager::AlarmSource);
    type.Field("StingSource", &AudioManager::StingSource);
    type.Field("EnginePitch", &AudioManager::EnginePitch);
    type.Field("EngineVolume", &AudioManager::EngineVolume);
    type.Field("AlarmPitch", &AudioManager::AlarmPitch);
    type.Field("HearingDistance", &AudioManager::HearingDistance);
    type.Field("HearingFloor", &AudioManager::HearingFloor);
    type.Method("MuteMusic", &AudioManager::MuteMusic);
    type.Method("MuteSounds", &AudioManager::MuteSounds);
}

namespace {

// A value with no registered name is shown as its number, so the log line still identifies it.
std::string ClipName(AudioClipsEnum clip) {
    for (const auto& [name, number] : platform::EnumNamesOf<AudioClipsEnum>())
        if (number == static_cast<int>(clip)) return name;
    return std::to_string(static_cast<int>(clip));
}

bool Muted(bool GameManager::*flag) {
    const GameManager* manager = GameManager::Instance();
    return manager && manager->*flag;
}

// Starts a loop once and keeps it going with its current pitch and volume.
void KeepLooping(platform::AudioSource& source) {
    if (source.isPlaying())
        source.ApplyVolume();
    else
        source.Play();
}

}  // namespace

void AudioManager::InitializeAudio(const AudioConfig& audioConfig) {
    // Only the address is kept, so the configuration must outlive its use here.
    _audioConfig = &audioConfig;
    // Every sound is made now, at the game start, so none is made during play.
    for (const std::string& clip : audioConfig.AudioClips) platform::AudioClips::Load(clip);
    for (platform::AudioSource* loop : {EngineSource.get(), AlarmSource.get()})
        if (loop && !loop->clip.empty()) platform::AudioClips::Load(loop->clip);
    MuteMusic();
}

// Brings the music in line with the current mute flag, so despite its name it also starts the
// source when the flag is off.
void AudioManager::MuteMusic() {
    platform::AudioSource* music = MusicSource.get();
    if (!music) return;
    if (Muted(&GameManager::MusicMuted))
        music->Stop();
    else
        music->Play();
}

void AudioManager::MuteSounds() {
    // Listeners are told on each call, whether sounds went on or off. After unmuting, the engine
    // loop returns with the next DriveEngine call, but a stopped alarm needs a new StartAlarm.
    SoundEffects.Invoke();
    if (!Muted(&GameManager::SoundsMuted)) return;
    StopEngine();
    StopAlarm();
}

void AudioManager::PlaySound(AudioClipsEnum soundType) {
    PlaySound(soundType, 1);
}

const std::string* AudioManager::ClipFor(AudioClipsEnum soundType) const {
    const AudioConfig* config = _audioConfig;
    if (config) {
        // The two lists are matched by position: the third type plays the third clip. The bounds
        // test covers a clip list shorter than the type list, and for a type listed twice the
        // first entry wins.
        auto it = std::find(config->AudioClipsTypes.begin(), config->AudioClipsTypes.end(), soundType);
        auto position = static_cast<std::size_t>(it - config->AudioClipsTypes.begin());
        if (it != config->AudioClipsTypes.end() && position < config->AudioClips.size())
            return &config->AudioClips[position];
    }
    SdkLogger::Warning("Sount " + ClipName(soundType) + " not found");
    return nullptr;
}

void AudioManager::PlaySound(AudioClipsEnum soundType, float volume) {
    PlayOn(EffectsSource.get(), soundType, volume);
}

void AudioManager::PlayOn(platform::AudioSource* source, AudioClipsEnum soundType, float volume) {
    // Tested before the lookup, so a muted game logs no warning about a missing clip.
    if (Muted(&GameManager::SoundsMuted)) return;
    const std::string* clip = ClipFor(soundType);
    if (!clip || !source) return;
    source->clip = *clip;
    source->Play(std::clamp(volume, 0.0f, 1.0f));
}

void AudioManager::PlaySoundAt(AudioClipsEnum soundType, const platform::Vector3& position) {
    float volume = 1;
    if (platform::GameObject* player = platform::GameObject::FindWithTag(PlayerController::PLAYER_TAG)) {
        float distance = glm::length(player->transform().position() - position);
        // Volume falls in a straight line to HearingFloor. With HearingDistance 40 and
        // HearingFloor 0.2, a sound 10 away has nearness 0.75 and volume 0.2 + 0.8 * 0.75 = 0.8;
        // from 40 on it stays at 0.2. The inner max keeps the divisor at 1 or more.
        float nearness = 1 - std::min(1.0f, distance / std::max(HearingDistance, 1.0f));
        volume = HearingFloor + (1 - HearingFloor) * nearness;
    }
    PlaySound(soundType, volume);
}

bool AudioManager::LoopsAllowed() const {
    const GameManager* manager = GameManager::Instance();
    return manager && !manager->SoundsMuted && !manager->GameOver;
}

void AudioManager::DriveEngine(float speedShare) {
    platform::AudioSource* engine = EngineSource.get();
    if (!engine) return;
    if (!LoopsAllowed()) {
        StopEngine();
        return;
    }
    float share = std::clamp(speedShare, 0.0f, 1.0f);
    engine->pitch = platform::math::Lerp(EnginePitch.x, EnginePitch.y, share);
    engine->volume = platform::math::Lerp(EngineVolume.x, EngineVolume.y, share);
    KeepLooping(*engine);
}

void AudioManager::StopEngine() {
    if (platform::AudioSource* engine = EngineSource.get()) engine->Stop();
}

void AudioManager::StartAlarm(float seconds) {
    platform::AudioSource* alarm = AlarmSource.get();
    // A refused call leaves a running alarm as it is, while an accepted one restarts the
    // countdown. Refusing zero also keeps _alarmLength from becoming a zero divisor in Update.
    if (!alarm || !LoopsAllowed() || seconds <= 0) return;
    _alarmLength = seconds;
    _alarmLeft = seconds;
    alarm->pitch = AlarmPitch.x;
    alarm->Play();
}

void AudioManager::StopAlarm() {
    _alarmLeft = 0;
    if (platform::AudioSource* alarm = AlarmSource.get()) alarm->Stop();
}

void AudioManager::Start() {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    _stateSource = manager;
    _stateToken =
        manager->OnGameStateChanged.AddListener([this](GameState state) { OnGameStateChanged(state); });
}

void AudioManager::Update() {
    if (!LoopsAllowed()) {
        StopEngine();
        StopAlarm();
        return;
    }
    platform::AudioSource* alarm = AlarmSource.get();
    if (!alarm || _alarmLeft <= 0) return;
    _alarmLeft -= platform::Time::deltaTime();
    if (_alarmLeft <= 0) {
        StopAlarm();
        return;
    }
    // The share runs from 0 to 1 as time passes: with 1 of 4 seconds left it is 0.75, three
    // quarters of the way from AlarmPitch.x to AlarmPitch.y.
    alarm->pitch = platform::math::Lerp(AlarmPitch.x, AlarmPitch.y, 1 - _alarmLeft / _alarmLength);
    alarm->ApplyVolume();
}

void AudioManager::OnDestroyed() {
    // The listener captures this component, so it must be removed before the component goes. A
    // null source stays null through the cast and skips the removal.
    if (auto* manager = dynamic_cast<GameManager*>(_stateSource.get()))
        manager->OnGameStateChanged.RemoveListener(_stateToken);
}

void AudioManager::OnGameStateChanged(GameState state) {
    if (state == GameState::Start) return;
    StopEngine();
    StopAlarm();
    // On a channel of their own, so the boom of the same frame is heard too.
    platform::AudioSource* sting = StingSource ? StingSource.get() : EffectsSource.get();
    if (state == GameState::Done) PlayOn(sting, AudioClipsEnum::Finish, 1);
    if (state == GameState::Fail) PlayOn(sting, AudioClipsEnum::Lose, 1);
}
