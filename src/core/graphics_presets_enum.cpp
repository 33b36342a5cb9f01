/*
 * Pairs each preset name with its number for reflection; keep it matching the enum.
 */
#include "core/graphics_presets_enum.h"

#include "platform/reflect/registry.h"

VANTOR_REGISTER_ENUM(GraphicsPresetsEnum, {"Default", 0}, {"Preset_1", 1}, {"Preset_2", 2}, {"Preset_3", 3},
                     {"Preset_4", 4}, {"Preset_5", 5}, {"Preset_6", 6}, {"Preset_7", 7});
