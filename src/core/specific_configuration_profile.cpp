/*
 * Registers the three inline feedback records with the reflection registry, each under the name of
 * its own member.
 */
#include "core/specific_configuration_profile.h"

#include "platform/reflect/registry.h"

VANTOR_REGISTER_RECORD(SpecificConfigurationProfile) {
    type.Field("ParticleConfig", &SpecificConfigurationProfile::ParticleConfig);
    type.Field("VibrationConfig", &SpecificConfigurationProfile::VibrationConfig);
    type.Field("AudioConfig", &SpecificConfigurationProfile::AudioConfig);
}
