// GraphicsPresetsEnum: the named graphics looks a level asks for (fog, ambient, light, sky).
// Stored as its number; data may name the value ("Preset_3").
#pragma once

enum class GraphicsPresetsEnum {
    Default = 0,
    Preset_1 = 1,
    Preset_2 = 2,
    Preset_3 = 3,
    Preset_4 = 4,
    Preset_5 = 5,
    Preset_6 = 6,
    Preset_7 = 7,
};
