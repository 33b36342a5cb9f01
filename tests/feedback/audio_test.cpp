/*
 * Tests what the player hears, from the manager that chooses clips down to the samples that come
 * out of the mixer. The fixture builds the manager and its four sources, and the tests set the
 * mute and game-over flags, ask for sounds, run frames and look at the sources. Where a source's
 * state is not enough, two helpers pull samples from the mixer and measure their frequency or
 * peak; pulling samples also moves the voices on, so the order of measurements matters. The last
 * tests look at the synthesised clips alone, without a scene.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/specific_configuration_profile.h"
#include "feedback/audio_manager.h"
#include "feedback/audio_source_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/reflect/json_codec.h"
#include "platform/time/time.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// Wires the sources and fills the configuration but leaves InitializeAudio to each test, because
// several need the mute flags or another mapping in place first.
class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        manager = &scene().CreateGameObject("GameManager").AddComponent<GameManager>();
        GameObject& audio = scene().CreateGameObject("AudioManager");
        music = &scene().CreateGameObject("Music", &audio.transform()).AddComponent<AudioSource>();
        music->clip = "audio/music";
        music->loop = true;
        effects = &scene().CreateGameObject("Effects", &audio.transform()).AddComponent<AudioSource>();
        engineLoop = &scene().CreateGameObject("Engine", &audio.transform()).AddComponent<AudioSource>();
        engineLoop->clip = "audio/engine";
        engineLoop->loop = true;
        alarm = &scene().CreateGameObject("Alarm", &audio.transform()).AddComponent<AudioSource>();
        alarm->clip = "audio/alarm";
        alarm->loop = true;
        audioManager = &audio.AddComponent<AudioManager>();
        audioManager->MusicSource = music;
        audioManager->EffectsSource = effects;
        audioManager->EngineSource = engineLoop;
        audioManager->AlarmSource = alarm;
        // Identifiers and clips are matched by position, and the two lists differ on purpose. Tap
        // stands at positions 0 and 2, so a wrong pick would give audio/finish; Beep stands at
        // position 3, where a list of three clips has nothing.
        config.AudioClipsTypes = {AudioClipsEnum::Tap, AudioClipsEnum::CoinCollected, AudioClipsEnum::Tap,
                                  AudioClipsEnum::Beep};
        config.AudioClips = {"audio/tap", "audio/coin", "audio/finish"};
        // Run last, so that the components go through their first frame with their sources already
        // assigned.
        engine.Frame();
    }

    GameManager* manager = nullptr;
    AudioManager* audioManager = nullptr;
    AudioSource* music = nullptr;
    AudioSource* effects = nullptr;
    AudioSource* engineLoop = nullptr;
    AudioSource* alarm = nullptr;
    AudioConfig config;
};

// Sign changes per second of the mixer's left channel over a quarter of a second.
float HeardFrequency() {
    constexpr int kFrames = 11025;
    // Two floats per frame, left and right interleaved; the loop below steps by 2 to stay on the
    // left channel.
    std::vector<float> out(2 * kFrames);
    AudioMixer::Mix(out.data(), kFrames);
    int changes = 0;
    for (int i = 2; i < 2 * kFrames; i += 2) changes += (out[i - 2] < 0) != (out[i] < 0);
    // A tone changes sign twice per cycle, hence the division by 2. At 44100 samples a second, 100
    // changes in 11025 frames give 100 * 44100 / 11025 / 2 = 200 cycles per second. The cast comes
    // first so that the divisions are not done in integers.
    return static_cast<float>(changes) * kAudioSampleRate / kFrames / 2;
}

// Returns the loudest sample of either channel. It mixes whole blocks of 512 frames, so it may run
// slightly past the time asked for: 0.1 s at 44100 is 4410 frames, which takes 9 blocks or 4608
// frames.
float MixedPeak(float seconds) {
    std::vector<float> out(2 * 512);
    float peak = 0;
    for (int done = 0; done < static_cast<int>(seconds * kAudioSampleRate); done += 512) {
        AudioMixer::Mix(out.data(), 512);
        for (float v : out) peak = std::max(peak, std::abs(v));
    }
    return peak;
}

const AudioConfig& ShippedMapping() {
    // Static, so the profile is loaded once and the handle outlives every test; the returned
    // reference points into that profile.
    static platform::AssetRef<SpecificConfigurationProfile> profile =
        platform::LoadAsset<SpecificConfigurationProfile>("config/specific_control");
    return profile->AudioConfig;
}

TEST_F(AudioTest, EffectsPlayOneAtATimeFromTheFirstMatchingPosition) {
    audioManager->InitializeAudio(config);
    audioManager->PlaySound(AudioClipsEnum::Tap);
    EXPECT_EQ(effects->clip, "audio/tap") << "an identifier listed twice uses its first position";
    EXPECT_TRUE(effects->isPlaying());
    audioManager->PlaySound(AudioClipsEnum::CoinCollected);
    EXPECT_EQ(effects->clip, "audio/coin") << "the later effect of the frame is the one heard";
    EXPECT_TRUE(effects->isPlaying());
    engine.RunFrames(30);
    EXPECT_FALSE(effects->isPlaying()) << "a one-shot ends with its clip";

    struct Case {
        AudioClipsEnum clip;
        bool muted;
        std::size_t warnings;
    };
    // Beep's position has no clip; Water is not listed; muted sounds say nothing at all.
    const Case cases[] = {{AudioClipsEnum::Beep, false, 1},
                          {AudioClipsEnum::Water, false, 1},
                          {AudioClipsEnum::Water, true, 0},
                          {AudioClipsEnum::Tap, true, 0}};
    for (const Case& c : cases) {
        manager->SoundsMuted = c.muted;
        // Stops what the previous step left playing; otherwise a muted request could look as if it
        // had started a sound.
        effects->Stop();
        LogCapture capture;
        audioManager->PlaySound(c.clip);
        EXPECT_FALSE(effects->isPlaying()) << static_cast<int>(c.clip);
        EXPECT_EQ(capture.Count(LogLevel::Warning, "not found"), c.warnings) << static_cast<int>(c.clip);
    }
    manager->SoundsMuted = false;
    // A new capture, opened after sounds are switched on again, so that the count covers this one
    // request. The message must carry the identifier's name, not its number.
    LogCapture capture;
    audioManager->PlaySound(AudioClipsEnum::Beep);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "Sount Beep not found"), 1u);
}

TEST_F(AudioTest, MusicFollowsItsSwitchAndSourcesFollowTheSoundSwitchOnBroadcast) {
    manager->MusicMuted = true;
    audioManager->InitializeAudio(config);
    EXPECT_FALSE(music->isPlaying());
    manager->MusicMuted = false;
    // Despite its name this call applies the current flag in either direction: with MusicMuted now
    // false, it starts the music.
    audioManager->MuteMusic();
    EXPECT_TRUE(music->isPlaying());
    engine.RunFrames(600);
    EXPECT_TRUE(music->isPlaying()) << "the music loops";

    GameObject& horn = scene().CreateGameObject("Horn");
    horn.AddComponent<AudioSource>();
    auto& follower = horn.AddComponent<AudioSourceController>();
    manager->SoundsMuted = true;
    engine.Frame();
    EXPECT_FALSE(horn.GetComponent<AudioSource>()->mute)
        << "started while muted: audible until the next broadcast";
    // This is the broadcast: it brings sources that are already running in line with SoundsMuted.
    // Changing the flag alone, as above, leaves them as they were.
    audioManager->MuteSounds();
    EXPECT_TRUE(horn.GetComponent<AudioSource>()->mute);
    manager->SoundsMuted = false;
    audioManager->MuteSounds();
    EXPECT_FALSE(horn.GetComponent<AudioSource>()->mute);
    // The test never assigned Source, so the controller must have found the audio source on its
    // own object.
    EXPECT_EQ(follower.Source.get(), horn.GetComponent<AudioSource>());
}

TEST_F(AudioTest, TheEngineRisesWithSpeed) {
    // With the music off, the engine loop is the only voice in the mix, so the sign changes
    // counted are its own.
    manager->MusicMuted = true;
    manager->GameOver = false;
    audioManager->InitializeAudio(config);
    float heard[3];
    const float shares[] = {0, 0.5f, 1};
    for (int i = 0; i < 3; ++i) {
        audioManager->DriveEngine(shares[i]);
        ASSERT_TRUE(engineLoop->isPlaying());
        heard[i] = HeardFrequency();
    }
    EXPECT_LT(heard[0], heard[1]);
    EXPECT_LT(heard[1], heard[2]);
    // Comparing a ratio cancels out the clip's own tone. With a pitch range of 1 to 2, for
    // example, the top reading should be about twice the bottom one, whatever the clip sounds
    // like.
    EXPECT_NEAR(heard[2] / heard[0], audioManager->EnginePitch.y / audioManager->EnginePitch.x, 0.2f)
        << "the pitch range is what is heard";
    audioManager->DriveEngine(7);
    EXPECT_FLOAT_EQ(engineLoop->pitch, audioManager->EnginePitch.y) << "beyond full speed stays at the top";
}

TEST_F(AudioTest, TheAlarmClimbsThroughTheSecondsItIsGivenAndEnds) {
    manager->GameOver = false;
    audioManager->InitializeAudio(config);
    audioManager->StartAlarm(2);
    EXPECT_TRUE(alarm->isPlaying());
    EXPECT_FLOAT_EQ(alarm->pitch, audioManager->AlarmPitch.x);
    float previous = alarm->pitch;
    // A step at a time until well past the two seconds.
    for (int step = 0; step < 12; ++step) {
        engine.RunFrames(20);
        // The alarm ends somewhere inside the 240 frames this loop can run. Leaving here keeps
        // previous at the last pitch seen while it was still sounding.
        if (!alarm->isPlaying()) break;
        EXPECT_GT(alarm->pitch, previous);
        previous = alarm->pitch;
    }
    // Guards against an alarm that stops before the first check: the loop would then leave at
    // once, with previous still at the starting pitch.
    EXPECT_GT(previous, audioManager->AlarmPitch.x);
    EXPECT_FALSE(alarm->isPlaying()) << "silent once its seconds are up";
}

TEST_F(AudioTest, TheRoundsLoopsPlayOnlyWhileALevelRunsWithSoundsOn) {
    audioManager->InitializeAudio(config);
    struct Case {
        const char* what;
        bool muted;
        bool gameOver;
        bool heard;
    };
    const Case cases[] = {{"a level runs", false, false, true},
                          {"sounds switched off", true, false, false},
                          {"no level runs", false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both loops run first, then the state changes under them.
        manager->SoundsMuted = false;
        manager->GameOver = false;
        audioManager->DriveEngine(0.5f);
        audioManager->StartAlarm(3);
        ASSERT_TRUE(engineLoop->isPlaying() && alarm->isPlaying());
        manager->SoundsMuted = c.muted;
        manager->GameOver = c.gameOver;
        // Switching the flags does not tell the sources anything by itself, so the broadcast and a
        // frame follow before the result is judged.
        audioManager->MuteSounds();
        engine.Frame();
        // Both loops are asked for again after the change, so a case passes only if running loops
        // are stopped and new requests are refused too.
        audioManager->DriveEngine(0.5f);
        audioManager->StartAlarm(3);
        engine.Frame();
        EXPECT_EQ(engineLoop->isPlaying(), c.heard);
        EXPECT_EQ(alarm->isPlaying(), c.heard);
    }
}

TEST_F(AudioTest, ALevelsEndPlaysItsStingAndEveryRoundEventHasItsSound) {
    audioManager->InitializeAudio(ShippedMapping());
    manager->GameOver = false;
    audioManager->DriveEngine(1);
    // The state event is invoked directly, without playing a level; the audio manager must have
    // subscribed to it by now.
    manager->OnGameStateChanged.Invoke(GameState::Done);
    EXPECT_EQ(effects->clip, "audio/finish");
    EXPECT_FALSE(engineLoop->isPlaying()) << "the level's end stops the engine";
    manager->OnGameStateChanged.Invoke(GameState::Fail);
    EXPECT_EQ(effects->clip, "audio/lose");

    const AudioClipsEnum events[] = {AudioClipsEnum::CoinCollected, AudioClipsEnum::KeyCollected,
                                     AudioClipsEnum::Impact,        AudioClipsEnum::Explosion,
                                     AudioClipsEnum::Water,         AudioClipsEnum::Finish,
                                     AudioClipsEnum::Lose};
    LogCapture capture;
    for (AudioClipsEnum event : events) {
        // Cleared so that a request that sets no clip cannot pass on the one left by the event
        // before.
        effects->clip.clear();
        audioManager->PlaySound(event);
        EXPECT_TRUE(effects->isPlaying()) << static_cast<int>(event);
        EXPECT_NE(effects->loadedClip(), nullptr) << static_cast<int>(event);
    }
    EXPECT_EQ(capture.Count(LogLevel::Warning, ""), 0u);
}

TEST_F(AudioTest, ADistantEventSoundsQuieterAndAMutedOneNotAtAll) {
    manager->MusicMuted = true;
    audioManager->InitializeAudio(ShippedMapping());
    GameObject& player = scene().CreateGameObject("Player");
    // The tag is how the listener is found: distances below are measured from this object, which
    // stands at the origin.
    player.tag = "Player";
    auto peakAt = [&](float distance) {
        // Silences the explosion of the previous call, which would otherwise add to this peak.
        AudioMixer::StopAll();
        audioManager->PlaySoundAt(AudioClipsEnum::Explosion, {distance, 0, 0});
        return MixedPeak(0.5f);
    };
    const float near = peakAt(0);
    EXPECT_GT(near, 0.1f);
    // Dividing by the peak at distance zero removes the clip's own loudness and leaves the
    // distance factor. Far beyond the hearing distance the factor rests at the floor and does not
    // drop to zero.
    EXPECT_NEAR(peakAt(audioManager->HearingDistance * 3) / near, audioManager->HearingFloor, 0.05f);
    // The fall is linear, so half the distance gives the mean of 1 and the floor: a floor of 0.2
    // would give (1 + 0.2) / 2 = 0.6.
    EXPECT_NEAR(peakAt(audioManager->HearingDistance / 2) / near, (1 + audioManager->HearingFloor) / 2,
                0.05f);
    manager->SoundsMuted = true;
    EXPECT_EQ(peakAt(0), 0.0f);
}

TEST_F(AudioTest, PausingTheGameHoldsEverySoundWhereItIs) {
    const AudioClip* tap = AudioClips::Synthesised("tap");
    VoiceHandle loop = AudioMixer::Play(AudioClips::Synthesised("engine"), 1, true);
    VoiceHandle shot = AudioMixer::Play(tap, 1, false);
    engine.SetPaused(true);
    EXPECT_EQ(MixedPeak(0.1f), 0.0f) << "silent while paused";
    // Turns the clip's length into frames and adds 5 as a margin: a clip of 0.11 s with a step of
    // 0.02 s gives 5 + 5 = 10. Without the pause, the one-shot would be over by then.
    engine.RunFrames(static_cast<int>(tap->length() / platform::Time::fixedDeltaTime()) + 5);
    EXPECT_TRUE(AudioMixer::IsPlaying(shot)) << "a one-shot waits out the pause";
    engine.SetPaused(false);
    EXPECT_GT(MixedPeak(0.05f), 0.05f) << "heard again once resumed";
    EXPECT_TRUE(AudioMixer::IsPlaying(loop));
    // The looping voice never ends by itself and the mixer is shared, so it would sound on into
    // later tests.
    AudioMixer::StopAll();
}

TEST(SynthesisedSoundsTest, EveryShippedSoundExistsAndNeverClips) {
    const char* names[] = {"tap",   "coin",         "key",         "finish",
                           "lose",  "deceleration", "skin_select", "skin_select_finish",
                           "water", "impact",       "explosion",   "beep",
                           "alarm", "engine",       "music"};
    for (const char* name : names) {
        const AudioClip* clip = AudioClips::Synthesised(name);
        // Asserts rather than expects, because the lines below dereference the clip.
        ASSERT_NE(clip, nullptr) << name;
        ASSERT_FALSE(clip->samples.empty()) << name;
        float peak = 0;
        for (float s : clip->samples) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.05f) << name << " is audible";
        EXPECT_LT(peak, 0.9f) << name << " leaves headroom";
    }
    EXPECT_GT(AudioClips::Synthesised("music")->length(), 4.0f);
    EXPECT_EQ(AudioClips::Synthesised("no-such-sound"), nullptr);
}

TEST(SynthesisedSoundsTest, WithoutSoundOutputEverySoundIsSilenceOfItsTrueLength) {
    const char* names[] = {"coin", "explosion", "alarm", "engine", "music"};
    const auto peak = [](const AudioClip& clip) {
        float loudest = 0;
        for (float s : clip.samples) loudest = std::max(loudest, std::abs(s));
        return loudest;
    };
    for (const char* name : names) {
        const AudioClip& heard = *AudioClips::Synthesised(name);
        // The switch is shared by all lookups, so it is on for just this one and turned off again
        // before anything can fail.
        AudioClips::SetSilent(true);
        const AudioClip& silent = *AudioClips::Synthesised(name);
        AudioClips::SetSilent(false);
        EXPECT_EQ(silent.samples.size(), heard.samples.size()) << name;
        EXPECT_EQ(peak(silent), 0.0f) << name;
        // Looked up again after the silent version was made, to show that the two are stored
        // separately and neither replaces the other.
        EXPECT_GT(peak(*AudioClips::Synthesised(name)), 0.05f) << name << ": the heard one is kept apart";
    }
}

}  // namespace
