// The round heard through the audio manager with the shipped sound mapping: the engine while the
// level runs, the alarm of the critical stage climbing to the cycle's end, a boom for every
// destroyed car, a splash for a fall, a thump when the car lands hard, the level's end sting, and
// none of it while sounds are switched off.
#include <set>
#include <string>

#include "core/specific_configuration_profile.h"
#include "feedback/audio_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/rigid_body.h"
#include "platform/reflect/json_codec.h"
#include "round/safe_zones_controller.h"
#include "round_fixture.h"
#include "vehicles/ai_car_controller.h"
#include "vehicles/car_user_controller.h"

using platform::AudioSource;

namespace {

// Connects an audio manager to four sources that the tests can watch: two channels for single
// sounds and two loops. The loops are read directly. Single sounds may end or be replaced between
// two checks, so RunUntilHeard gathers their clips frame by frame while the round is driven
// through SetInside and the cycle helpers.
class RoundSoundsTest : public RoundTest {
protected:
    RoundSoundsTest() {
        // Only the audio part is taken from the shipped profile; the rest of the test cohort's
        // preset stays as it was. The base constructor has already made the cohort.
        cohort->SpecificPreset->AudioConfig =
            platform::LoadAsset<SpecificConfigurationProfile>("config/specific_control")->AudioConfig;
        platform::GameObject& audio = scene().CreateGameObject("AudioManager");
        effects = &Source(audio, "Effects", "", false);
        sting = &Source(audio, "Sting", "", false);
        engineLoop = &Source(audio, "Engine", "audio/engine", true);
        alarm = &Source(audio, "Alarm", "audio/alarm", true);
        audioManager = &audio.AddComponent<AudioManager>();
        audioManager->EffectsSource = effects;
        audioManager->StingSource = sting;
        audioManager->EngineSource = engineLoop;
        audioManager->AlarmSource = alarm;
    }

    AudioSource& Source(platform::GameObject& parent, const char* name, const char* clip, bool loop) {
        AudioSource& source = scene().CreateGameObject(name, &parent.transform()).AddComponent<AudioSource>();
        source.clip = clip;
        source.loop = loop;
        return source;
    }

    // Runs until every clip of `wanted` has started on the effects or the sting channel.
    bool RunUntilHeard(const std::set<std::string>& wanted, float maxSeconds) {
        // Samples both channels once a frame and adds what is playing to the set, so the wanted
        // clips may come in any order and need not overlap.
        return RunUntil(
            [&] {
                for (AudioSource* source : {effects, sting})
                    if (source->isPlaying()) heard.insert(source->clip);
                for (const std::string& clip : wanted)
                    if (!heard.count(clip)) return false;
                return true;
            },
            maxSeconds);
    }

    AudioManager* audioManager = nullptr;
    AudioSource* effects = nullptr;
    AudioSource* sting = nullptr;
    AudioSource* engineLoop = nullptr;
    AudioSource* alarm = nullptr;
    // Filled only by RunUntilHeard and not cleared during a test, so a clip heard in one wait also
    // satisfies a later one.
    std::set<std::string> heard;
};

// With 5 critical seconds in a cycle of 7, the alarm is due about 2 seconds after the start.
ArenaOptions ShortCycle() {
    ArenaOptions options;
    options.cycle = 7;
    options.critical = 5;
    return options;
}

TEST_F(RoundSoundsTest, AWonCycleSoundsTheEngineAClimbingAlarmBoomsAndTheWin) {
    Load(ShortCycle());
    StartLevel();
    // Only the player is put inside, so the bots are destroyed at the cycle's end and the level is
    // won.
    SetInside(-1, true);
    engine.Frame();
    EXPECT_TRUE(engineLoop->isPlaying()) << "the engine runs with the level";
    ASSERT_TRUE(RunUntil([this] { return alarm->isPlaying(); }, 3)) << "the critical stage's alarm";
    // Taken as soon as the alarm plays; 2 seconds later the critical stage still has about 3 to
    // run, so the two pitches belong to the same alarm.
    const float startPitch = alarm->pitch;
    RunSeconds(2);
    EXPECT_GT(alarm->pitch, startPitch) << "the alarm climbs";
    RunToCycleEnd();
    // Gives the audio manager a frame to react to the end of the countdown.
    engine.Frame();
    EXPECT_FALSE(alarm->isPlaying()) << "silent when the cycle ends";
    EXPECT_TRUE(RunUntilHeard({"audio/explosion", "audio/finish"}, 6)) << "the bots boom, then the win";
    engine.Frame();
    EXPECT_FALSE(engineLoop->isPlaying()) << "the engine stops with the level";
}

TEST_F(RoundSoundsTest, ALostCycleBoomsWithTheLossAndAFallSplashes) {
    ArenaOptions options = ShortCycle();
    Load(options);
    StartLevel();
    SetInside(-1, false);
    // The fall comes at the start of the cycle and the loss at its end, so the splash is waited
    // for first, with a short limit of its own.
    Controller().Bots[1]->Car->SetPosition({200, -25, 0});
    EXPECT_TRUE(RunUntilHeard({"audio/water"}, 2)) << "a fallen bot splashes";
    EXPECT_TRUE(RunUntilHeard({"audio/explosion", "audio/lose"}, options.cycle + 5))
        << "the player's car booms as the level is lost";
}

TEST_F(RoundSoundsTest, ACarLandingHardThumpsOnceAndRestingMakesNoSound) {
    ArenaOptions options;
    // A long cycle keeps its alarm and booms out of this test, which lasts only a few seconds.
    options.cycle = 30;
    Load(options);
    StartLevel();
    SetInside(-1, true);
    RunSeconds(1);
    ASSERT_FALSE(heard.count("audio/impact")) << "standing on the ground is silent";
    // Lifts the car 6 above where it stands, so it drops back onto the same ground.
    PlayerCar().transform().SetPosition(PlayerCar().transform().position() + platform::Vector3(0, 6, 0));
    EXPECT_TRUE(RunUntilHeard({"audio/impact"}, 3)) << "the landing thumps";
    RunSeconds(1);
    // Silences whatever is left of the landing, so a source found playing a second later must have
    // been started by something new.
    effects->Stop();
    RunSeconds(1);
    EXPECT_FALSE(effects->isPlaying()) << "no thump while the car rests";
}

TEST_F(RoundSoundsTest, SoundsSwitchedOffSilenceTheWholeRound) {
    Load(ShortCycle());
    // Switched off after loading but before the start, so not even the engine's first sound may
    // get through.
    manager->SoundsMuted = true;
    StartLevel();
    SetInside(-1, false);
    bool anything = false;
    RunUntil(
        [&] {
            // Gathers over all frames, so one moment of sound on any of the four sources is enough
            // to fail the test; the last frame is sampled too, since the result is returned
            // afterwards.
            for (AudioSource* source : {effects, sting, engineLoop, alarm}) anything |= source->isPlaying();
            return manager->GameOver;
        },
        15);
    // Shows that the round really ran to its end, without which the silence would prove nothing.
    EXPECT_TRUE(manager->GameOver);
    EXPECT_FALSE(anything);
}

}  // namespace
