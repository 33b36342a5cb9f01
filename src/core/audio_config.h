// AudioConfig: the cohort's mapping from sound identifier to clip, position by position. Held
// inline in the feedback profile (SpecificConfigurationProfile) and read by the audio manager.
#pragma once

#include <string>
#include <vector>

#include "core/audio_clips_enum.h"

struct AudioConfig {
    std::vector<AudioClipsEnum> AudioClipsTypes;
    // Resource paths of the clips; entry i plays for AudioClipsTypes[i].
    std::vector<std::string> AudioClips;
};
