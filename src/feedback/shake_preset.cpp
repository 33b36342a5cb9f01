/*
 * Registers the preset's fields and target names with the reflection system, and lets code fill a
 * preset without an asset.
 */
#include "feedback/shake_preset.h"

#include "platform/reflect/registry.h"

// The numbers must stay equal to the enumerators' values.
VANTOR_REGISTER_ENUM(Target, {"Position", 0}, {"Rotation", 1});

VANTOR_REGISTER_RECORD(ShakePreset) {
    type.Field("target", &ShakePreset::target);
    type.Field("amplitude", &ShakePreset::amplitude);
    type.Field("frequency", &ShakePreset::frequency);
    type.Field("duration", &ShakePreset::duration);
    type.Field("blendOverLifetime", &ShakePreset::blendOverLifetime);
}

// Replaces all five fields, the default curve included, and takes the values unchecked.
void ShakePreset::Init(float amplitudeValue, float frequencyValue, float durationValue,
                       const platform::AnimationCurve& blendOverLifetimeValue, Target targetValue) {
    amplitude = amplitudeValue;
    frequency = frequencyValue;
    duration = durationValue;
    blendOverLifetime = blendOverLifetimeValue;
    target = targetValue;
}
