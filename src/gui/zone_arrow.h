// ZoneArrow: the game screen's pointer to the active zone. While a zone cycle runs and the player's
// car is outside the active zone, and that zone's centre is off the picture (outside this object's
// rectangle, or behind the camera), Pointer sits on the rectangle's edge turned towards the zone and
// Distance, just inside it, shows the metres from the car to the zone's edge ("42 m"). Otherwise
// Pointer and Distance are hidden. The rectangle is the part of the picture not covered by the
// HUD, set in the scene. Placed in LateUpdate; the label is rewritten in place, so it allocates
// nothing once warm. Main thread only.
#pragma once

#include "platform/object/component.h"
#include "platform/object/math.h"
#include "platform/object/object.h"
#include "platform/ui/rect_transform.h"

namespace platform {
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace platform
class SafeZonesController;

// Where an edge arrow to a point goes: hidden while the point is on the picture.
struct EdgeArrow {
    bool shown = false;
    // Screen pixels, on the edge of the bounds.
    platform::Vector2 position{0, 0};
    // Degrees anticlockwise from the screen's +x axis, towards the point.
    float angle = 0;
};

// `screenPoint` is the point as Camera::WorldToScreenPoint gives it (pixels, z the depth in front
// of the camera). A point in front of the camera and inside `bounds` needs no arrow; any other one
// gets an arrow on the edge of `bounds`, on the line from its centre towards the point (a point
// behind the camera is seen mirrored through the centre, so the direction is turned back).
EdgeArrow PlaceEdgeArrow(platform::Vector3 screenPoint, const platform::Rect& bounds);

class ZoneArrow : public platform::Component {
public:
    // The turning pointer (an Image with the arrow sprite).
    platform::Ref<platform::RectTransform> Pointer;
    // The distance label.
    platform::Ref<platform::Text> Distance;
    // How far inside the edge the pointer's centre sits, and the label's centre from it, in the
    // canvas's reference units.
    float EdgeInset = 60;
    float LabelOffset = 110;

    void LateUpdate() override;

private:
    void Show(bool show);
    void ShowDistance(float metres);
    SafeZonesController* Zones();
    platform::Transform* PlayerCar();

    platform::Ref<SafeZonesController> _zones;
    platform::Ref<platform::Transform> _player;
    int _shownMetres = -1;
};
