// Checks every level the game manager builds must pass before it is played. A subsystem that knows
// what a level needs registers a check once, in its own .cpp:
//     VANTOR_REGISTER_LEVEL_CHECK(CheckSafeZones);
// A check looks at the freshly built level (its components have run Awake, nothing has started)
// and returns false with the broken limit in words ("it has 1 zone group; a level needs at least
// 2"); the game manager then refuses the level, names it and the limit, and plays the next entry.
// A check must not change the level. Main thread only.
#pragma once

#include <string>

namespace platform {
class GameObject;
}

using LevelCheck = bool (*)(const platform::GameObject& level, std::string& problem);

namespace level_checks {

// Registration only; returns true so it can initialise a static.
bool Register(LevelCheck check);
// Runs every check in registration order; false with the first failure's words.
bool Run(const platform::GameObject& level, std::string& problem);

}  // namespace level_checks

#define VANTOR_LEVEL_CHECK_CONCAT_INNER(a, b) a##b
#define VANTOR_LEVEL_CHECK_CONCAT(a, b) VANTOR_LEVEL_CHECK_CONCAT_INNER(a, b)
#define VANTOR_REGISTER_LEVEL_CHECK(check)                                                            \
    namespace {                                                                                       \
    [[maybe_unused]] const bool VANTOR_LEVEL_CHECK_CONCAT(kLevelCheck_,                               \
                                                          __LINE__) = level_checks::Register(&check); \
    }
