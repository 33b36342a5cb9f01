/*
 * Checks which clip the audio manager picks for an effect, how the mute switches reach the
 * sources, and that the built-in sounds have a usable level. The fixture connects one music source
 * and one effects source to the manager. The switches sit on GameManager, so a test sets a flag
 * there and then calls the audio manager, which applies it. SetUp just fills the config, and both
 * AudioTest cases pass it to InitializeAudio themselves.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "feedback/audio_manager.h"
#include "feedback/audio_source_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        manager = &scene().CreateGameObject("GameManager").AddComponent<GameManager>();
        GameObject& audio = scene().CreateGameObject("AudioManager");
        music = &scene().CreateGameObject("Music", &audio.transform()).AddComponent<AudioSource>();
        music->clip = "audio/music";
        music->loop = true;
        effects = &scene().CreateGameObject("Effects", &audio.transform()).AddComponent<AudioSource>();
        audioManager = &audio.AddComponent<AudioManager>();
        audioManager->MusicSource = music;
        audioManager->EffectsSource = effects;
        // Types and clips are matched by position, and the lists differ in length on purpose: Tap
        // stands at 0 and again at 2, where audio/finish would be picked if the later entry won,
        // and Beep at 3 has no clip.
        config.AudioClipsTypes = {AudioClipsEnum::Tap, AudioClipsEnum::CoinCollected, AudioClipsEnum::Tap,
                                  AudioClipsEnum::Beep};
        config.AudioClips = {"audio/tap", "audio/coin", "audio/finish"};
        engine.Frame();
    }

    GameManager* manager = nullptr;
    AudioManager* audioManager = nullptr;
    AudioSource* music = nullptr;
    AudioSource* effects = nullptr;
    AudioConfig config;
};

TEST_F(AudioTest, EffectsPlayOneAtATimeFromTheFirstMatchingPosition) {
    audioManager->InitializeAudio(config);
    audioManager->PlaySound(AudioClipsEnum::Tap);
    EXPECT_EQ(effects->clip, "audio/tap") << "an identifier listed twice uses its first position";
    EXPECT_TRUE(effects->isPlaying());
    // There is a single effects source, so this call replaces the tap that is still playing.
    audioManager->PlaySound(AudioClipsEnum::CoinCollected);
    EXPECT_EQ(effects->clip, "audio/coin") << "the later effect of the frame is the one heard";
    EXPECT_TRUE(effects->isPlaying());
    // At 0.02 s a frame this is 0.6 s, long enough for the coin sound to run out.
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
        // Stopping the source first makes isPlaying tell about this case alone, and a new capture
        // in each round keeps earlier warnings out of the count.
        effects->Stop();
        LogCapture capture;
        audioManager->PlaySound(c.clip);
        EXPECT_FALSE(effects->isPlaying()) << static_cast<int>(c.clip);
        EXPECT_EQ(capture.Count(LogLevel::Warning, "not found"), c.warnings) << static_cast<int>(c.clip);
    }
    manager->SoundsMuted = false;
    LogCapture capture;
    audioManager->PlaySound(AudioClipsEnum::Beep);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "Sount Beep not found"), 1u);
}

TEST_F(AudioTest, MusicFollowsItsSwitchAndSourcesFollowTheSoundSwitchOnBroadcast) {
    manager->MusicMuted = true;
    audioManager->InitializeAudio(config);
    EXPECT_FALSE(music->isPlaying());
    manager->MusicMuted = false;
    // Despite its name the call applies the switch in either direction: with MusicMuted now false
    // it starts the music.
    audioManager->MuteMusic();
    EXPECT_TRUE(music->isPlaying());
    // 600 frames are 12 s of play.
    engine.RunFrames(600);
    EXPECT_TRUE(music->isPlaying()) << "the music loops";

    GameObject& horn = scene().CreateGameObject("Horn");
    horn.AddComponent<AudioSource>();
    auto& follower = horn.AddComponent<AudioSourceController>();
    // Setting the flag does not touch any source by itself, and a controller that starts
    // afterwards does not read it either.
    manager->SoundsMuted = true;
    engine.Frame();
    EXPECT_FALSE(horn.GetComponent<AudioSource>()->mute)
        << "started while muted: audible until the next broadcast";
    // The broadcast copies the current switch to the source, so the same call mutes here and
    // unmutes below.
    audioManager->MuteSounds();
    EXPECT_TRUE(horn.GetComponent<AudioSource>()->mute);
    manager->SoundsMuted = false;
    audioManager->MuteSounds();
    EXPECT_FALSE(horn.GetComponent<AudioSource>()->mute);
    // The test did not assign Source; the controller found the AudioSource on its own object.
    EXPECT_EQ(follower.Source.get(), horn.GetComponent<AudioSource>());
}

TEST(SynthesisedSoundsTest, EveryShippedSoundExistsAndNeverClips) {
    const char* names[] = {"tap",   "coin",   "finish", "deceleration", "skin_select", "skin_select_finish",
                           "water", "impact", "beep",   "music"};
    for (const char* name : names) {
        const AudioClip* clip = AudioClips::Synthesised(name);
        ASSERT_NE(clip, nullptr) << name;
        ASSERT_FALSE(clip->samples.empty()) << name;
        float peak = 0;
        // The absolute value counts negative samples too, so a peak on either side of zero is
        // caught.
        for (float s : clip->samples) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.05f) << name << " is audible";
        EXPECT_LT(peak, 0.9f) << name << " leaves headroom";
    }
    EXPECT_GT(AudioClips::Synthesised("music")->length(), 4.0f);
    // An unknown name gives null rather than an empty clip, so a caller can tell the two apart.
    EXPECT_EQ(AudioClips::Synthesised("no-such-sound"), nullptr);
}

}  // namespace
