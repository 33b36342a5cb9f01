/*
 * Keeps the visible zone as wide as its radius and passes trigger contacts on as named messages;
 * who is inside is remembered by the receiver.
 */
#include "round/safe_zone_data.h"

#include "platform/object/game_object.h"
#include "platform/physics/collider.h"
#include "platform/reflect/registry.h"

VANTOR_REGISTER_COMPONENT(SafeZoneData) {
    type.Field("ZoneTransform", &SafeZoneData::ZoneTransform);
    type.Field("Radius", &SafeZoneData::Radius);
    type.Field("IsEnabled", &SafeZoneData::IsEnabled);
    type.Field("_safeZoneScale", &SafeZoneData::_safeZoneScale);
}

void SafeZoneData::Update() {
    if (!IsEnabled) return;
    // Only x and z follow the radius: Radius 30 with a y of 5 gives the scale (30, 5, 30).
    _safeZoneScale.x = Radius;
    _safeZoneScale.z = Radius;
    if (platform::Transform* shape = ZoneTransform.get())
        shape->SetLocalScale(platform::Vector3(Radius, _safeZoneScale.y, Radius));
}

void SafeZoneData::OnTriggerEnter(platform::Collider& other) {
    other.gameObject().SendMessage(ENTER_MESSAGE);
}

void SafeZoneData::OnTriggerExit(platform::Collider& other) {
    other.gameObject().SendMessage(EXIT_MESSAGE);
}
