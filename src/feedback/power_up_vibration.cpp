/*
 * Turns the current power into a pulse period and sends a pulse once the time since the last one
 * exceeds it. Setup builds the line and leaves the buzz off; Activate must follow before
 * OnUpdate_SetupPower has any effect.
 */
#include "feedback/power_up_vibration.h"

#include "feedback/vibration_controller.h"
#include "platform/time/time.h"

PowerUpVibration::PowerUpVibration() {
    // The period falls from 0.15 s at power 0 to 0.01 s at power 100; power 50 gives 0.08 s.
    Setup(0, 100, 0.15f, 0.01f, HapticTypes::LightImpact);
}

PowerUpVibration::PowerUpVibration(float minPower, float maxPower, float defaultPrintVibroTimerMin,
                                   float defaultPrintVibroTimerMax, HapticTypes haptic) {
    Setup(minPower, maxPower, defaultPrintVibroTimerMin, defaultPrintVibroTimerMax, haptic);
}

void PowerUpVibration::Setup(float minPower, float maxPower, float defaultPrintVibroTimerMin,
                             float defaultPrintVibroTimerMax, HapticTypes haptic) {
    IsActive = false;
    _defaultVibroTimerMin = defaultPrintVibroTimerMin;
    _defaultVibroTimerMax = defaultPrintVibroTimerMax;
    _haptic = haptic;
    _equationOfLinePrintVibro =
        EquationOfLine(minPower, maxPower, defaultPrintVibroTimerMin, defaultPrintVibroTimerMax);
    _currentVibroTimer = 0;
}

void PowerUpVibration::Activate() {
    IsActive = true;
    _currentVibroTimer = 0;
}

void PowerUpVibration::Reset() {
    IsActive = false;
    _currentVibroTimer = 0;
}

void PowerUpVibration::OnUpdate_SetupPower(float power) {
    if (!IsActive) return;
    // Read again on every call, so a jump in power can release a pulse at once: after 0.1 s of
    // waiting, the default line holds back at power 0 but fires at 100. One call sends one pulse
    // at most, so the frame rate limits the pulse rate.
    _currentVibroTimerMax = _equationOfLinePrintVibro.GetValue(power);
    if (_currentVibroTimerMax < _currentVibroTimer) {
        _currentVibroTimer = 0;
        if (VibrationController* controller = VibrationController::Instance()) controller->Vibrate(_haptic);
    }
    _currentVibroTimer += platform::Time::deltaTime();
}
