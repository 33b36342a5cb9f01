/*
 * Checks the vibration pulses sent for single events and for two repeating patterns. The patterns
 * are plain objects without a frame update of their own, so the tests call them once a frame and
 * run the engine in between to let time pass. Pulses are counted on the VibrationController, which
 * counts them even when no game controller is connected, so the tests need no hardware.
 */
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "feedback/equation_of_line.h"
#include "feedback/long_vibration.h"
#include "feedback/power_up_vibration.h"
#include "feedback/vibration_controller.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

class HapticsTest : public EngineTest {
protected:
    void SetUp() override {
        manager = &scene().CreateGameObject("GameManager").AddComponent<GameManager>();
        vibration = &scene().CreateGameObject("VibrationController").AddComponent<VibrationController>();
        engine.Frame();
    }
    GameManager* manager = nullptr;
    VibrationController* vibration = nullptr;
};

TEST_F(HapticsTest, PulsesFollowTheSwitchAndSayOnceThatNoControllerFeelsThem) {
    LogCapture capture;
    vibration->VibrateCollect();
    vibration->VibrateFailure();
    EXPECT_EQ(vibration->pulsesSent(), 2);
    // Two pulses were sent but the notice appears once, so it is not repeated with every pulse.
    EXPECT_EQ(capture.Count(LogLevel::Info, "No game controller"), 1u);
    vibration->Vibrate(HapticTypes::None);
    EXPECT_EQ(vibration->pulsesSent(), 2) << "None is no pulse";
    manager->VibrationMuted = true;
    vibration->VibrateSkinSelector();
    LongVibration buzz(1, 0.1f, HapticTypes::LightImpact);
    buzz.Activate();
    // 60 frames of 0.02 s cover 1.2 s, enough time for a pattern with a 0.1 s period to pulse if
    // the switch were ignored.
    for (int i = 0; i < 60; ++i) {
        buzz.OnUpdate_Vibrate();
        engine.Frame();
    }
    EXPECT_EQ(vibration->pulsesSent(), 2) << "switched off: nothing reaches the haptic service";
    for (HapticTypes type :
         {HapticTypes::Selection, HapticTypes::Success, HapticTypes::Warning, HapticTypes::Failure,
          HapticTypes::LightImpact, HapticTypes::MediumImpact, HapticTypes::HeavyImpact})
        EXPECT_GT(VibrationController::PulseOf(type).milliseconds, 0) << static_cast<int>(type);
}

TEST_F(HapticsTest, LongPatternPulsesEveryPeriodAndStopsItself) {
    LongVibration buzz;
    buzz.Activate();
    int frames = 0;
    // The limit of 1000 frames, or 20 s, keeps the test from hanging if the pattern does not stop.
    while (buzz.IsActive && frames < 1000) {
        buzz.OnUpdate_Vibrate();
        engine.Frame();
        ++frames;
    }
    EXPECT_NEAR(frames * 0.02f, 5.0f, 0.1f) << "five seconds long";
    // "More than 0.2 s" at 0.02 s frames is 11 frames: about 22 pulses in 5 s.
    EXPECT_NEAR(vibration->pulsesSent(), 22, 1) << "a pulse about every 0.2 s, the first one period in";
    buzz.OnUpdate_Vibrate();
    EXPECT_FALSE(buzz.IsActive) << "stays stopped until activated";
    buzz.Activate();
    buzz.Setup(1, 0.1f, HapticTypes::HeavyImpact);
    EXPECT_FALSE(buzz.IsActive) << "Setup stops a running pattern";
}

TEST_F(HapticsTest, PowerPatternRateFollowsTheLine) {
    // The line falls from 0.15 at 0 to 0.01 at 100, a slope of -0.0014. At 50 that gives 0.15 -
    // 0.07 = 0.08, and at 150 it gives 0.15 - 0.21 = -0.06, below zero because the line goes on
    // past its end points.
    EXPECT_NEAR(EquationOfLine(0, 100, 0.15f, 0.01f).GetValue(50), 0.08f, 1e-6f);
    EXPECT_NEAR(EquationOfLine(0, 100, 0.15f, 0.01f).GetValue(150), -0.06f, 1e-6f) << "not clamped";
    PowerUpVibration power;
    power.Activate();
    for (int i = 0; i < 50; ++i) {
        // Full power asks for a pulse every 0.01 s, which is shorter than a frame of 0.02 s. The
        // frame rate therefore sets the limit, and 50 calls give 49 pulses.
        power.OnUpdate_SetupPower(100);
        engine.Frame();
    }
    EXPECT_EQ(vibration->pulsesSent(), 49) << "at most one pulse a frame: the first frame's timer is still 0";
    EXPECT_NEAR(power._currentVibroTimerMax, 0.01f, 1e-6f);
}

}  // namespace
