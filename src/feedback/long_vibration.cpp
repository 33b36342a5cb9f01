/*
 * Two timers advance together by frame time: one ends the buzz, the other spaces its pulses. Setup
 * stores the lengths and leaves the buzz off; Activate starts it from zero, and OnUpdate_Vibrate
 * does nothing until then.
 */
#include "feedback/long_vibration.h"

#include "feedback/vibration_controller.h"
#include "platform/time/time.h"

LongVibration::LongVibration(float vibroTimerMax, float vibroFrequencyTimerMax, HapticTypes haptic) {
    Setup(vibroTimerMax, vibroFrequencyTimerMax, haptic);
}

void LongVibration::Setup(float vibroTimerMax, float vibroFrequencyTimerMax, HapticTypes haptic) {
    IsActive = false;
    _currentVibroTimerMax = vibroTimerMax;
    _currentVibroFrequencyTimerMax = vibroFrequencyTimerMax;
    _haptic = haptic;
    _currentVibroTimer = 0;
    _currentVibroFrequencyTimer = 0;
}

void LongVibration::Activate() {
    _currentVibroTimer = 0;
    _currentVibroFrequencyTimer = 0;
    IsActive = true;
}

void LongVibration::Reset() {
    IsActive = false;
    _currentVibroTimer = 0;
    _currentVibroFrequencyTimer = 0;
}

void LongVibration::OnUpdate_Vibrate() {
    if (!IsActive) return;
    // Tested before the pulse, so a frame past the total length sends none.
    if (_currentVibroTimer > _currentVibroTimerMax) {
        IsActive = false;
        return;
    }
    // The overshoot is dropped, not carried over: with a period of 0.2 and frames of 0.06 s,
    // pulses come every 0.24 s.
    if (_currentVibroFrequencyTimer > _currentVibroFrequencyTimerMax) {
        _currentVibroFrequencyTimer = 0;
        if (VibrationController* controller = VibrationController::Instance()) controller->Vibrate(_haptic);
    }
    float delta = platform::Time::deltaTime();
    _currentVibroTimer += delta;
    _currentVibroFrequencyTimer += delta;
}
