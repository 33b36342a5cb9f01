// PowerUpVibration: a buzz whose pulse rate follows a power value: the period between pulses is
// read off a line from (minPower, period at min) to (maxPower, period at max), not clamped. Its
// owner calls OnUpdate_SetupPower once a frame with the current power. Pulses go through the
// VibrationController singleton.
#pragma once

#include "core/haptic_types.h"
#include "feedback/equation_of_line.h"

class PowerUpVibration {
public:
    PowerUpVibration();
    PowerUpVibration(float minPower, float maxPower, float defaultPrintVibroTimerMin,
                     float defaultPrintVibroTimerMax, HapticTypes haptic);

    void Setup(float minPower, float maxPower, float defaultPrintVibroTimerMin,
               float defaultPrintVibroTimerMax, HapticTypes haptic);
    void Activate();
    void Reset();
    void OnUpdate_SetupPower(float power);

    EquationOfLine _equationOfLinePrintVibro;
    float _currentVibroTimer = 0;
    float _currentVibroTimerMax = 0;
    float _defaultVibroTimerMin = 0.15f;
    float _defaultVibroTimerMax = 0.01f;
    HapticTypes _haptic = HapticTypes::LightImpact;
    bool IsActive = false;
};
