// VibrationConfig: which haptic pulse each game event gives. Held inline in the feedback profile
// (SpecificConfigurationProfile) and read by the vibration controller.
#pragma once

#include "core/haptic_types.h"

struct VibrationConfig {
    // Coins and keys collected; the random skin selector's final blink.
    HapticTypes CoinsCollectVibration = HapticTypes::MediumImpact;
    // A failed level.
    HapticTypes FailureVibration = HapticTypes::HeavyImpact;
    // Each blink of the random skin selector.
    HapticTypes SkinSelectorVibration = HapticTypes::Selection;
};
