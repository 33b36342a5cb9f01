// SpecificConfigurationProfile: a cohort's feedback profile: the particle, vibration and audio
// records, held inline. A read-only configuration asset; the game start hands each record by
// reference to its controller.
#pragma once

#include "core/audio_config.h"
#include "core/particle_config.h"
#include "core/vibration_config.h"

class SpecificConfigurationProfile {
public:
    ::ParticleConfig ParticleConfig;
    ::VibrationConfig VibrationConfig;
    ::AudioConfig AudioConfig;
};
