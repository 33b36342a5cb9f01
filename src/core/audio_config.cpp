/*
 * Registers the sound identifiers and the two lists that map them to clips; entries pair by
 * position, so both lists need the same order.
 */
#include "core/audio_config.h"

#include "platform/reflect/registry.h"

VANTOR_REGISTER_ENUM(AudioClipsEnum, {"CoinCollected", 0}, {"Finish", 1}, {"Tap", 2}, {"Deceleration", 3},
                     {"SkinSelect", 4}, {"SkinSelectFinish", 5}, {"Water", 6}, {"Impact", 7}, {"Beep", 8},
                     {"KeyCollected", 9}, {"Explosion", 10}, {"Lose", 11});

VANTOR_REGISTER_RECORD(AudioConfig) {
    type.Field("AudioClipsTypes", &AudioConfig::AudioClipsTypes);
    type.Field("AudioClips", &AudioConfig::AudioClips);
}
