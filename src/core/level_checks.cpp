/*
 * Keeps the registered level checks and runs them in turn, stopping at the first failure.
 */
#include "core/level_checks.h"

#include <vector>

namespace level_checks {
namespace {

// Built on first call, so registrations from other files' static initialisers find it ready.
std::vector<LevelCheck>& Checks() {
    static std::vector<LevelCheck> checks;
    return checks;
}

}  // namespace

bool Register(LevelCheck check) {
    Checks().push_back(check);
    return true;
}

bool Run(const platform::GameObject& level, std::string& problem) {
    for (LevelCheck check : Checks()) {
        if (!check(level, problem)) return false;
    }
    problem.clear();
    return true;
}

}  // namespace level_checks
