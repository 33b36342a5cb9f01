/*
 * Ties each SkinUniqueness name to the number its enumerator has.
 */
#include "rewards/skin_uniqueness.h"

#include "platform/reflect/registry.h"

VANTOR_REGISTER_ENUM(SkinUniqueness, {"Common", 0}, {"PrizeMachine", 1}, {"SurpriseChest", 2},
                     {"Accumulation", 3});
