// The mixed output never reaches full scale: the shipped main scene's channels all at once (the
// music, the engine at full speed, the alarm at its top, and every effect in turn on top of them)
// through the real mixer, and, as the worst case, every voice busy with the loudest sounds at full
// volume.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/common_game_config.h"
#include "core/game_manager.h"
#include "core/levels_preset.h"
#include "core/specific_configuration_profile.h"
#include "feedback/audio_manager.h"
#include "platform/app/engine.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/log/debug.h"
#include "platform/object/scene_manager.h"
#include "platform/reflect/json_codec.h"
#include "services/ombrix_ab_test_manager.h"

using namespace platform;

namespace {

float MixedPeak(float seconds) {
    std::vector<float> out(2 * 512);
    float peak = 0;
    for (int done = 0; done < static_cast<int>(seconds * kAudioSampleRate); done += 512) {
        AudioMixer::Mix(out.data(), 512);
        for (float v : out) peak = std::max(peak, std::abs(v));
    }
    return peak;
}

class MixPeakTest : public ::testing::Test {
protected:
    MixPeakTest() {
        auto cohort = std::make_shared<CohortData>();
        cohort->CohortName = "control";
        cohort->MainPreset = LoadAsset<CommonGameConfig>("config/main_control");
        cohort->SpecificPreset = LoadAsset<SpecificConfigurationProfile>("config/specific_control");
        auto levels = std::make_shared<LevelsPreset>();
        levels->UseResourcesLoading = true;
        levels->Levels = {"levels/open_field"};
        cohort->LevelsPreset = levels;
        ActiveCohort() = cohort;
        Debug::SetStderrEnabled(false);
        SceneManager::LoadScene("main_scene");
        engine.RunFrames(3);
    }
    ~MixPeakTest() override {
        AudioMixer::StopAll();
        Debug::SetStderrEnabled(true);
        ActiveCohort().reset();
    }

    Engine engine;
};

TEST_F(MixPeakTest, EverythingTheGamePlaysAtOnceStaysWellBelowFullScale) {
    GameManager* manager = GameManager::Instance();
    AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(audio, nullptr);
    manager->SoundsMuted = false;
    manager->MusicMuted = false;
    manager->GameOver = false;
    audio->MuteMusic();
    audio->DriveEngine(1);
    audio->StartAlarm(1);
    engine.RunFrames(45);
    audio->StartAlarm(0.05f);  // restarted near its end: at its top pitch
    float peak = 0;
    for (AudioClipsEnum effect : manager->GameCurrentProfile().AudioConfig.AudioClipsTypes) {
        audio->PlaySound(effect);
        peak = std::max(peak, MixedPeak(1));
    }
    RecordProperty("game_mix_peak", std::to_string(peak));
    EXPECT_GT(peak, 0.1f) << "the mix is heard";
    EXPECT_LT(peak, 0.6f) << "below the limiter's knee: nothing is squashed";
}

TEST_F(MixPeakTest, EveryVoiceAtFullVolumeStillStaysBelowFullScale) {
    AudioMixer::StopAll();
    const char* loudest[] = {"explosion", "impact", "water", "finish", "lose", "music"};
    for (int voice = 0; voice < 24; ++voice)
        AudioMixer::Play(AudioClips::Synthesised(loudest[voice % 6]), 1, true);
    const float peak = MixedPeak(2);
    RecordProperty("full_mix_peak", std::to_string(peak));
    EXPECT_GT(peak, 0.9f) << "the sum is far over full scale before the limiter";
    EXPECT_LT(peak, 1.0f);
}

}  // namespace
