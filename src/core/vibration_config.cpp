/*
 * Registers the haptic kinds by name and number, and the record's fields that hold them.
 */
#include "core/vibration_config.h"

#include "platform/reflect/registry.h"

// These numbers repeat the values in HapticTypes and must change together with them.
VANTOR_REGISTER_ENUM(HapticTypes, {"Selection", 0}, {"Success", 1}, {"Warning", 2}, {"Failure", 3},
                     {"LightImpact", 4}, {"MediumImpact", 5}, {"HeavyImpact", 6}, {"None", 7});

VANTOR_REGISTER_RECORD(VibrationConfig) {
    type.Field("CoinsCollectVibration", &VibrationConfig::CoinsCollectVibration);
    type.Field("FailureVibration", &VibrationConfig::FailureVibration);
    type.Field("SkinSelectorVibration", &VibrationConfig::SkinSelectorVibration);
}
