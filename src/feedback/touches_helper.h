// TouchesHelper: a snapshot of the platform's current touches as a new list, also kept in _touches
// (the run's last snapshot).
#pragma once

#include <vector>

#include "platform/input/input.h"

class TouchesHelper {
public:
    static std::vector<platform::Touch>& _touches();
    static std::vector<platform::Touch> GetTouches();
};
