// SafeZoneAgent: sits on a car's collider object and remembers whether the car counts as inside
// the active safe zone. Zones send it the notifications "SafeZoneEnter" and "SafeZoneExit"
// (GameObject::SendMessage), so it must share the object of the collider that enters the zone.
// None of the operations checks the previous state: a repeated enter fires the enter event again,
// and with two colliders on the object the last notification wins. The zone controller replaces
// the player's listeners and adds the bots'; the scene may add its own. Main thread only.
#pragma once

#include "platform/event/event.h"
#include "platform/object/component.h"

class SafeZoneAgent : public platform::Component {
public:
    // True while the car counts as inside the active zone.
    bool SafeZoneStatus = false;
    platform::Event<> OnSafeZoneEnter;
    platform::Event<> OnSafeZoneExit;
    // The car was reported fallen onto the floor (fired before OnSafeZoneExit).
    platform::Event<> OnFloorEnter;

    // Inside, then OnSafeZoneEnter.
    void SafeZoneEnter();
    // Outside, then OnSafeZoneExit.
    void SafeZoneExit();
    // Outside, then OnFloorEnter, then OnSafeZoneExit. For events wired in data.
    void FloorEnter();
};
