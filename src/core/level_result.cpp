/*
 * Turns a level's outcome into fixed text with static lifetime, so callers never free it.
 */
#include "core/level_result.h"

const char* LevelResultName(LevelResult result) {
    switch (result) {
        case LevelResult::win:
            return "win";
        case LevelResult::lose:
            return "lose";
        case LevelResult::leave:
            return "leave";
    }
    return "unknown";
}
