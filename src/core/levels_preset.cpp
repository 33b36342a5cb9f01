/*
 * Registers the fields of the level list with the reflection registry and counts whichever list
 * UseResourcesLoading selects; entries in the other don't affect Count.
 */
#include "core/levels_preset.h"

#include "platform/reflect/registry.h"

VANTOR_REGISTER_RECORD(LevelsPreset) {
    type.Field("UseResourcesLoading", &LevelsPreset::UseResourcesLoading);
    type.Field("Levels", &LevelsPreset::Levels);
    type.Field("NonResourcesLevels", &LevelsPreset::NonResourcesLevels);
}

int LevelsPreset::Count() const {
    return static_cast<int>(UseResourcesLoading ? Levels.size() : NonResourcesLevels.size());
}
