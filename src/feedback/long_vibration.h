// LongVibration: a buzz made of single pulses, one every period for a total length, advanced by
// its owner once a frame (OnUpdate_Vibrate). The first pulse comes one period after Activate.
// Pulses go through the VibrationController singleton, so the vibration switch applies.
#pragma once

#include "core/haptic_types.h"

class LongVibration {
public:
    LongVibration() = default;
    LongVibration(float vibroTimerMax, float vibroFrequencyTimerMax, HapticTypes haptic);

    void Setup(float vibroTimerMax, float vibroFrequencyTimerMax, HapticTypes haptic);
    void Activate();
    void Reset();
    void OnUpdate_Vibrate();

    float _currentVibroTimer = 0;
    float _currentVibroTimerMax = 5;
    float _currentVibroFrequencyTimer = 0;
    float _currentVibroFrequencyTimerMax = 0.2f;
    HapticTypes _haptic = HapticTypes::LightImpact;
    bool IsActive = false;
};
