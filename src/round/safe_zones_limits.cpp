/*
 * Checks a level before play and reports the first unmet requirement as text. CheckLevel,
 * registered at the end, looks for a zone controller under the level's root and passes it with the
 * camera count to CheckSafeZonesLimits. That runs the zone, car and spawn point checks in turn and
 * the camera count last, stopping at the first failure. Each check only reads the level and writes
 * its message through Broken, so a later check may rely on what the earlier ones established.
 */
#include "round/safe_zones_limits.h"

#include <cstdio>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/game_manager.h"
#include "core/level_checks.h"
#include "platform/object/game_object.h"
#include "platform/physics/collider.h"
#include "platform/reflect/template.h"
#include "round/floor_trigger.h"
#include "round/safe_zone_data.h"
#include "round/safe_zones_controller.h"

namespace {

constexpr int kMinGroups = 2;
constexpr int kMinZonesPerGroup = 2;
constexpr int kMinVirtualCameras = 3;
// Nested car templates deeper than this are not searched for a VehicleData.
constexpr int kMaxTemplateNesting = 8;

// Always returns false, so a check can store its message and fail in one return statement.
bool Broken(std::string& broken, std::string text) {
    broken = std::move(text);
    return false;
}

// Only adds an "s": 0 gives "0 zones", 1 gives "1 zone". Words with another plural do not fit.
std::string Plural(std::size_t count, const char* word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

std::string Describe(const platform::Vector3& p) {
    char text[64];
    // snprintf cuts the text at the buffer's size, so huge coordinates shorten the message and do
    // not overrun it.
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    return text;
}

// Whether a template's object tree (nested templates included) lists a component of `type`.
bool TreeHasComponent(const nlohmann::json& node, const std::string& type, int depth) {
    // The depth limit also ends the search when templates name each other in a circle. Depth
    // starts at 0 and grows by one for a child as well as for a nested template, so nodes at depth
    // 8 are still searched and those at depth 9 are not.
    if (!node.is_object() || depth > kMaxTemplateNesting) return false;
    if (auto components = node.find("components"); components != node.end() && components->is_array()) {
        for (const nlohmann::json& component : *components) {
            if (!component.is_object()) continue;
            // A type that is not a text names no component.
            if (auto named = component.find("type"); named != component.end() && *named == type) return true;
        }
    }
    if (auto nested = node.find("template"); nested != node.end() && nested->is_string()) {
        auto loaded = platform::Template::Load(nested->get<std::string>());
        // A nested template that fails to load is passed over, and the search goes on with this
        // node's own children.
        if (loaded && TreeHasComponent(loaded->json(), type, depth + 1)) return true;
    }
    if (auto children = node.find("children"); children != node.end() && children->is_array()) {
        for (const nlohmann::json& child : *children) {
            if (TreeHasComponent(child, type, depth + 1)) return true;
        }
    }
    return false;
}

bool HasTrigger(const platform::GameObject& object) {
    std::vector<platform::Collider*> colliders;
    // Reads the colliders of the object itself, not of its children. One trigger among several
    // colliders is enough.
    object.GetComponents(colliders);
    for (const platform::Collider* collider : colliders) {
        if (collider->isTrigger) return true;
    }
    return false;
}

bool CheckZones(const SafeZonesController& zones, std::string& broken) {
    if (zones.Groups.size() < kMinGroups) {
        return Broken(broken, "it has " + Plural(zones.Groups.size(), "zone group") +
                                  "; a level needs at least " + std::to_string(kMinGroups));
    }
    for (std::size_t g = 0; g < zones.Groups.size(); ++g) {
        const SafeZoneGroup& group = zones.Groups[g];
        const std::string name = "zone group " + std::to_string(g);
        if (group.SafeZones.size() < kMinZonesPerGroup) {
            return Broken(broken, name + " has " + Plural(group.SafeZones.size(), "zone") +
                                      "; each group needs at least " + std::to_string(kMinZonesPerGroup));
        }
        for (std::size_t z = 0; z < group.SafeZones.size(); ++z) {
            const SafeZoneData* zone = group.SafeZones[z].get();
            const std::string which = "zone " + std::to_string(z) + " of " + name;
            // This test must come before the next two, which dereference the zone. Groups and
            // zones are numbered from 0 in the messages, matching their index in the data.
            if (!zone) return Broken(broken, which + " is missing");
            if (!zone->ZoneTransform)
                return Broken(broken,
                              which + " ('" + zone->gameObject().name + "') has no shape (ZoneTransform)");
            if (!HasTrigger(zone->gameObject()))
                return Broken(broken, which + " ('" + zone->gameObject().name + "') has no trigger volume");
        }
    }
    return true;
}

bool CheckCars(const SafeZonesController& zones, std::string& broken) {
    if (zones.CarsPref.empty()) return Broken(broken, "it has no car templates (CarsPref)");
    for (std::size_t i = 0; i < zones.CarsPref.size(); ++i) {
        const platform::TemplateRef& car = zones.CarsPref[i];
        const std::string which = "car template " + std::to_string(i) + " '" + car.path() + "'";
        // An unusable reference has to be turned away here, because the next test reads the
        // template's tree through it.
        if (!car) return Broken(broken, which + " is missing or broken");
        if (!TreeHasComponent(car->json(), "VehicleData", 0))
            return Broken(broken, which + " has no VehicleData");
    }
    if (!zones.BaseAIPref) return Broken(broken, "its bot shell (BaseAIPref) is missing or broken");
    if (!zones.CountdownDataPref)
        return Broken(broken, "its countdown marker (CountdownDataPref) is missing or broken");
    return true;
}

// Whether a point lies within the horizontal footprint of a box collider and below its top.
bool UnderBoxTop(const platform::Collider& collider, const platform::Vector3& point) {
    const platform::ShapeDescription shape = collider.Describe();
    // Other collider shapes never count as lying over a point.
    if (shape.kind != platform::ShapeDescription::Kind::Box) return false;
    // The bounds start inverted, so the first corner replaces both of them.
    platform::Vector3 low(std::numeric_limits<float>::max());
    platform::Vector3 high(std::numeric_limits<float>::lowest());
    for (int corner = 0; corner < 8; ++corner) {
        // The three low bits of the index choose the side on x, y and z: corner 5, binary 101,
        // gives (0.5, -0.5, 0.5).
        const platform::Vector3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                                     (corner & 4) ? 0.5f : -0.5f);
        const platform::Vector3 world = collider.transform().TransformPoint(shape.center + sign * shape.size);
        low = glm::min(low, world);
        high = glm::max(high, world);
    }
    // The bounds are axis-aligned, so a turned box covers more than its own outline: a 2 by 2 box
    // turned 45 degrees about y reaches 1.41 from its centre instead of 1. There is no lower limit
    // on y. With the top at 0.5, points at 0.5 and at -50 both count as under it, and one at 0.6
    // does not.
    return point.x >= low.x && point.x <= high.x && point.z >= low.z && point.z <= high.z &&
           point.y <= high.y;
}

// The level's floor volume whose box lies over the point, if any.
const FloorTrigger* FloorAbove(const platform::GameObject& level, const platform::Vector3& point) {
    std::vector<FloorTrigger*> floors;
    level.GetComponentsInChildren(floors);
    for (const FloorTrigger* floor : floors) {
        std::vector<platform::Collider*> colliders;
        floor->gameObject().GetComponents(colliders);
        for (const platform::Collider* collider : colliders) {
            if (UnderBoxTop(*collider, point)) return floor;
        }
    }
    return nullptr;
}

bool CheckSpawnPoints(const platform::GameObject& level, const SafeZonesController& zones,
                      std::string& broken) {
    // The player's point only has to exist, while every entry of SpawnPoints is also tested
    // against the floor volumes.
    if (zones.SpawnPoints.empty()) return Broken(broken, "it has no spawn points");
    if (!zones.PlayerDefaultSpawnPoint)
        return Broken(broken, "it has no player spawn point (PlayerDefaultSpawnPoint)");
    for (std::size_t i = 0; i < zones.SpawnPoints.size(); ++i) {
        const platform::Transform* point = zones.SpawnPoints[i].get();
        if (!point) return Broken(broken, "spawn point " + std::to_string(i) + " is missing");
        if (const FloorTrigger* floor = FloorAbove(level, point->position())) {
            return Broken(broken, "spawn point " + std::to_string(i) + " ('" + point->gameObject().name +
                                      "') at " + Describe(point->position()) +
                                      " is under the floor volume '" + floor->gameObject().name + "'");
        }
    }
    return true;
}

bool CheckLevel(const platform::GameObject& level, std::string& problem) {
    const SafeZonesController* zones = level.GetComponentInChildren<SafeZonesController>();
    if (!zones) return true;  // not a battle round: nothing of this check applies
    const GameManager* gameManager = GameManager::Instance();
    // -1 means that there is no manager to count cameras on, which skips the camera limit; a
    // manager with no cameras gives 0 and fails it.
    const int cameras = gameManager ? static_cast<int>(gameManager->VirtualCameras.size()) : -1;
    return CheckSafeZonesLimits(level, *zones, cameras, problem);
}

}  // namespace

bool CheckSafeZonesLimits(const platform::GameObject& level, const SafeZonesController& zones,
                          int virtualCameras, std::string& broken) {
    // The || stops at the first failing check, so its message is not overwritten by a later one.
    if (!CheckZones(zones, broken) || !CheckCars(zones, broken) || !CheckSpawnPoints(level, zones, broken))
        return false;
    if (virtualCameras >= 0 && virtualCameras < kMinVirtualCameras) {
        return Broken(broken, "the game manager has " +
                                  Plural(static_cast<std::size_t>(virtualCameras), "virtual camera") +
                                  "; a level needs at least " + std::to_string(kMinVirtualCameras));
    }
    // Clears text left from an earlier call, so a true result comes with an empty message.
    broken.clear();
    return true;
}

VANTOR_REGISTER_LEVEL_CHECK(CheckLevel);
