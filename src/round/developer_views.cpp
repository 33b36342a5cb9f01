/*
 * Draws debug lines for bot paths and zones after the frame's updates. Each view that is on
 * searches the scene anew every frame, so bots and zones that come or go need no registration. The
 * two member lists are only scratch space for those searches, and their pointers are not used
 * beyond the draw call that filled them.
 */
#include "round/developer_views.h"

#include "platform/object/game_object.h"
#include "platform/object/scene_manager.h"
#include "platform/object/transform.h"
#include "platform/render/debug_draw.h"
#include "round/safe_zone_data.h"
#include "vehicles/ai_car_controller.h"

namespace {
// Lines float this far over the ground so they are not buried in it.
constexpr float kLift = 0.3f;
}  // namespace

void DeveloperViews::LateUpdate() {
    if (platform::DebugDraw::IsOn(platform::DebugView::BotPaths)) DrawBotPaths();
    if (platform::DebugDraw::IsOn(platform::DebugView::ZoneDiscs)) DrawZoneDiscs();
}

void DeveloperViews::DrawBotPaths() {
    _bots.clear();
    platform::FindObjectsOfType<AICarController>(_bots);
    const platform::Vector3 lift(0, kLift, 0);
    for (const AICarController* bot : _bots) {
        const std::vector<platform::Vector3>& corners = bot->_corners();
        // Starts at 1 because each line joins a corner to the one before it: three corners give
        // two lines, and none or one gives nothing.
        for (std::size_t i = 1; i < corners.size(); ++i)
            platform::DebugDraw::Line(corners[i - 1] + lift, corners[i] + lift, {1, 0.55f, 0.1f, 1});
    }
}

void DeveloperViews::DrawZoneDiscs() {
    _zones.clear();
    platform::FindObjectsOfType<SafeZoneData>(_zones);
    for (const SafeZoneData* zone : _zones) {
        // Without a ZoneTransform the disc is centred on the zone's own object.
        const platform::Transform* shape = zone->ZoneTransform.get();
        platform::Vector3 centre =
            (shape ? shape->position() : zone->transform().position()) + platform::Vector3(0, kLift, 0);
        platform::Color color =
            zone->IsEnabled ? platform::Color{0.1f, 1, 0.9f, 1} : platform::Color{0.4f, 0.6f, 0.6f, 0.6f};
        platform::DebugDraw::Circle(centre, zone->Radius, color);
    }
}
