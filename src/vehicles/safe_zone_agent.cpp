/*
 * Records the car's zone status and passes each notification on as events; the status is set
 * before they fire, so listeners already read the new value.
 */
#include "vehicles/safe_zone_agent.h"

#include "platform/reflect/registry.h"

VANTOR_REGISTER_COMPONENT(SafeZoneAgent) {
    type.Field("SafeZoneStatus", &SafeZoneAgent::SafeZoneStatus);
    type.Field("OnSafeZoneEnter", &SafeZoneAgent::OnSafeZoneEnter);
    type.Field("OnSafeZoneExit", &SafeZoneAgent::OnSafeZoneExit);
    type.Field("OnFloorEnter", &SafeZoneAgent::OnFloorEnter);
    type.Method("SafeZoneEnter", &SafeZoneAgent::SafeZoneEnter);
    type.Method("SafeZoneExit", &SafeZoneAgent::SafeZoneExit);
    type.Method("FloorEnter", &SafeZoneAgent::FloorEnter);
}

void SafeZoneAgent::SafeZoneEnter() {
    SafeZoneStatus = true;
    OnSafeZoneEnter.Invoke();
}

void SafeZoneAgent::SafeZoneExit() {
    SafeZoneStatus = false;
    OnSafeZoneExit.Invoke();
}

// A fall also fires the exit event, so listeners that watch only OnSafeZoneExit learn of it.
void SafeZoneAgent::FloorEnter() {
    SafeZoneStatus = false;
    OnFloorEnter.Invoke();
    OnSafeZoneExit.Invoke();
}
