/*
 * Points an arrow from the screen's edge at the current safe zone while its countdown runs and the
 * player's agent is not yet marked as in the zone. LateUpdate gathers what it needs, hides
 * everything if a piece is missing, and otherwise has PlaceEdgeArrow work out position and angle
 * in screen space. The label beside the arrow gives the distance to the zone's rim. The zones
 * controller and the player's car are looked up once and kept until the reference goes empty.
 */
#include "gui/zone_arrow.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/game_manager.h"
#include "core/player_controller.h"
#include "platform/app/engine.h"
#include "platform/camera/camera.h"
#include "platform/object/game_object.h"
#include "platform/object/scene_manager.h"
#include "platform/reflect/registry.h"
#include "platform/ui/graphic.h"
#include "round/safe_zones_controller.h"
#include "vehicles/safe_zone_agent.h"

VANTOR_REGISTER_COMPONENT(ZoneArrow) {
    type.Field("Pointer", &ZoneArrow::Pointer);
    type.Field("Distance", &ZoneArrow::Distance);
    type.Field("EdgeInset", &ZoneArrow::EdgeInset);
    type.Field("LabelOffset", &ZoneArrow::LabelOffset);
}

using platform::Vector2;
using platform::Vector3;

// Returns an arrow that is not shown when the point is in front of the camera and inside the
// bounds.
EdgeArrow PlaceEdgeArrow(Vector3 screenPoint, const platform::Rect& bounds) {
    const bool behind = screenPoint.z <= 0;
    if (!behind && bounds.Contains({screenPoint.x, screenPoint.y})) return {};
    const Vector2 centre = bounds.center();
    Vector2 towards(screenPoint.x - centre.x, screenPoint.y - centre.y);
    // Projection mirrors a point behind the camera through the centre, so the direction is turned
    // round.
    if (behind) towards = -towards;
    // Straight behind the camera: the way back is down the picture.
    if (std::abs(towards.x) < 1e-3f && std::abs(towards.y) < 1e-3f) towards = {0, -1};
    const float halfWidth = bounds.width * 0.5f, halfHeight = bounds.height * 0.5f;
    // Each value is the scale that takes the direction to a side edge. The huge value replaces a
    // division by nearly zero; the other axis then decides.
    const float alongX = std::abs(towards.x) > 1e-6f ? halfWidth / std::abs(towards.x) : 1e30f;
    const float alongY = std::abs(towards.y) > 1e-6f ? halfHeight / std::abs(towards.y) : 1e30f;
    EdgeArrow arrow;
    arrow.shown = true;
    // The smaller scale meets the nearer edge. In 800 by 400 bounds centred on (400, 200), the
    // point (1200, 400) gives direction (800, 200) and scales 0.5 and 1, so the arrow sits at
    // (800, 300).
    arrow.position = centre + towards * std::min(alongX, alongY);
    arrow.angle = std::atan2(towards.y, towards.x) / platform::math::kDegToRad;
    return arrow;
}

SafeZonesController* ZoneArrow::Zones() {
    if (!_zones) _zones = platform::FindObjectOfType<SafeZonesController>();
    return _zones.get();
}

platform::Transform* ZoneArrow::PlayerCar() {
    if (!_player) {
        platform::GameObject* car = platform::GameObject::FindWithTag(PlayerController::PLAYER_TAG);
        _player = car ? &car->transform() : nullptr;
    }
    return _player.get();
}

void ZoneArrow::LateUpdate() {
    // Neither the arrow nor its label takes taps: unseen, it has nothing to do.
    if (!platform::Engine::Presented()) return;
    const GameManager* game = GameManager::Instance();
    SafeZonesController* zones = game && !game->GameOver ? Zones() : nullptr;
    const SafeZoneAgent* agent = zones ? zones->_playerAgent.get() : nullptr;
    // Each missing piece leaves the next pointer null, so the single test below covers the whole
    // chain.
    const platform::Transform* car = zones && zones->_countdownRunning ? PlayerCar() : nullptr;
    const platform::Camera* camera = platform::Camera::main();
    const auto* area = GetComponent<platform::RectTransform>();
    platform::RectTransform* pointer = Pointer.get();
    if (!car || !agent || agent->SafeZoneStatus || !camera || !area || !pointer) return Show(false);
    // Screen pixels per UI unit; EdgeInset and LabelOffset are in UI units, while the placement is
    // in pixels.
    const float unit = std::abs(platform::UiSpaceOf(transform()).scale.y);
    platform::Rect bounds = area->ScreenRect();
    // Capped at half of each side so the shrunken bounds cannot get a negative size: an inset of
    // 120 in an area 200 high becomes 100.
    const float inset = std::min({EdgeInset * unit, bounds.width * 0.5f, bounds.height * 0.5f});
    bounds = {bounds.x + inset, bounds.y + inset, bounds.width - 2 * inset, bounds.height - 2 * inset};
    const Vector3 zone = zones->GetRealCurrentZone();
    const EdgeArrow arrow = PlaceEdgeArrow(camera->WorldToScreenPoint(zone), bounds);
    Show(arrow.shown);
    if (!arrow.shown) return;
    pointer->SetScreenCenter(arrow.position);
    pointer->transform().SetLocalEulerAngles({0, 0, arrow.angle});
    const Vector3 offset = zone - car->position();
    // Measured on the ground plane, without height, to the rim: an offset of 30 and 40 with radius
    // 20 gives 30. Inside the circle it is 0.
    ShowDistance(std::max(0.0f, std::hypot(offset.x, offset.z) - zones->Radius));
    platform::RectTransform* label =
        Distance ? Distance->gameObject().GetComponent<platform::RectTransform>() : nullptr;
    if (label) {
        const float radians = arrow.angle * platform::math::kDegToRad;
        // Opposite to the arrow's direction, which puts the label on the screen side of it.
        const Vector2 inwards(-std::cos(radians), -std::sin(radians));
        label->SetScreenCenter(arrow.position + inwards * LabelOffset * unit);
    }
}

void ZoneArrow::Show(bool show) {
    if (platform::RectTransform* pointer = Pointer.get();
        pointer && pointer->gameObject().activeSelf() != show)
        pointer->gameObject().SetActive(show);
    if (platform::Text* label = Distance.get(); label && label->gameObject().activeSelf() != show)
        label->gameObject().SetActive(show);
}

void ZoneArrow::ShowDistance(float metres) {
    const int rounded = static_cast<int>(std::lround(metres));
    platform::Text* label = Distance.get();
    // The text is rewritten only when the rounded number changes, not each frame.
    if (!label || rounded == _shownMetres) return;
    _shownMetres = rounded;
    char digits[16];
    // to_chars adds no terminator, so the text is assigned up to the returned end.
    const auto end = std::to_chars(digits, digits + sizeof digits, rounded).ptr;
    label->text.assign(digits, end);
    label->text += " m";
}
