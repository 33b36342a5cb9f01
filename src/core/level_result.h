// How a level ended, as the game manager reports it to analytics; the value name is sent as text.
#pragma once

enum class LevelResult { win = 0, lose = 1, leave = 2 };

// "win", "lose", "leave"; "unknown" for a value outside the enumeration.
const char* LevelResultName(LevelResult result);
