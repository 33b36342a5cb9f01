/*
 * Turns a haptic type into one rumble request to the gamepads. The three event methods take their
 * type from the stored config and pass it to Vibrate, which checks the mute switch, gets the pulse
 * from PulseOf and sends it. Initialize replaces the whole config, so events raised before it use
 * the values the component already holds.
 */
#include "feedback/vibration_controller.h"

#include "core/game_manager.h"
#include "platform/input/gamepads.h"
#include "platform/log/debug.h"
#include "platform/reflect/registry.h"

VANTOR_REGISTER_COMPONENT(VibrationController) {
    type.Field("_vibrationConfig", &VibrationController::_vibrationConfig);
    type.Method("VibrateCollect", &VibrationController::VibrateCollect);
    type.Method("VibrateFailure", &VibrationController::VibrateFailure);
    type.Method("VibrateSkinSelector", &VibrationController::VibrateSkinSelector);
}

HapticPulse VibrationController::PulseOf(HapticTypes haptic) {
    switch (haptic) {
        case HapticTypes::Selection:
            return {0.10f, 0.25f, 25};
        case HapticTypes::Success:
            return {0.35f, 0.60f, 120};
        case HapticTypes::Warning:
            return {0.50f, 0.45f, 180};
        case HapticTypes::Failure:
            return {0.90f, 0.70f, 350};
        case HapticTypes::LightImpact:
            return {0.25f, 0.35f, 40};
        case HapticTypes::MediumImpact:
            return {0.50f, 0.50f, 70};
        case HapticTypes::HeavyImpact:
            return {0.90f, 0.80f, 120};
        case HapticTypes::None:
            break;
    }
    // None, or a value outside the enum, gives the all-zero pulse. Its length of 0 makes Vibrate
    // return before anything is counted or sent.
    return {};
}

void VibrationController::Initialize(const VibrationConfig& vibrationConfig) {
    _vibrationConfig = vibrationConfig;
}

void VibrationController::Vibrate(HapticTypes haptic) {
    const GameManager* manager = GameManager::Instance();
    // Without a game manager nothing counts as muted and the pulse still goes out.
    if (manager && manager->VibrationMuted) return;
    HapticPulse pulse = PulseOf(haptic);
    if (pulse.milliseconds <= 0) return;
    ++_pulsesSent;
    // Rumble has to stand first in this condition. With the flag tested first, the short circuit
    // would skip every later pulse once the missing controller had been logged.
    if (!platform::Gamepads::Rumble(pulse.lowFrequency, pulse.highFrequency, pulse.milliseconds) &&
        !_reportedNoController) {
        _reportedNoController = true;
        platform::Debug::Log("No game controller to rumble: haptic pulses are not felt");
    }
}

void VibrationController::VibrateCollect() {
    Vibrate(_vibrationConfig.CoinsCollectVibration);
}
void VibrationController::VibrateFailure() {
    Vibrate(_vibrationConfig.FailureVibration);
}
void VibrationController::VibrateSkinSelector() {
    Vibrate(_vibrationConfig.SkinSelectorVibration);
}
