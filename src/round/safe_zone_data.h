// SafeZoneData: one safe zone, on a scene object that carries a trigger collider. While its object
// is active it tells every collider that enters or leaves the trigger, by sending the notification
// "SafeZoneEnter" / "SafeZoneExit" to that collider's own object (not its parents or children). An
// inactive zone reports nothing, and deactivating it reports no exits: the zone controller resets
// the cars' agents itself. Every frame, while IsEnabled, the visible shape (ZoneTransform) takes the
// radius as its horizontal scale. Main thread only.
#pragma once

#include "platform/object/component.h"
#include "platform/object/math.h"
#include "platform/object/object.h"

namespace platform {
class Collider;
class Transform;
}  // namespace platform

class SafeZoneData : public platform::Component {
public:
    static constexpr const char* ENTER_MESSAGE = "SafeZoneEnter";
    static constexpr const char* EXIT_MESSAGE = "SafeZoneExit";

    // The visible zone shape; its position is also the zone's respawn reference.
    platform::Ref<platform::Transform> ZoneTransform;
    // Written by the zone controller when it activates the zone.
    float Radius = 1;
    // The shape follows Radius every frame.
    bool IsEnabled = false;
    // The scale last applied; y is the shape's height scale.
    platform::Vector3 _safeZoneScale{1, 1, 1};

    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
};
