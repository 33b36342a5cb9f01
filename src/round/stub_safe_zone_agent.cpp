/*
 * Registers the three empty handlers by name, so notifications sent by name have a method to
 * reach.
 */
#include "round/stub_safe_zone_agent.h"

#include "platform/reflect/registry.h"

VANTOR_REGISTER_COMPONENT(StubSafeZoneAgent) {
    type.Method("SafeZoneEnter", &StubSafeZoneAgent::SafeZoneEnter);
    type.Method("SafeZoneExit", &StubSafeZoneAgent::SafeZoneExit);
    type.Method("FloorEnter", &StubSafeZoneAgent::FloorEnter);
}
