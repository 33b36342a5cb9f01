// StubSafeZoneAgent: takes the zone notifications ("SafeZoneEnter", "SafeZoneExit", "FloorEnter")
// on an object that must not count as a car, and ignores them.
#pragma once

#include "platform/object/component.h"

class StubSafeZoneAgent : public platform::Component {
public:
    void SafeZoneEnter() {}
    void SafeZoneExit() {}
    void FloorEnter() {}
};
