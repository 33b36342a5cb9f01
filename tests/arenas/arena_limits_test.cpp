// A shipped arena broken one way at a time: each fault is refused with words naming it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/reflect/template.h"
#include "platform/resources/resources.h"
#include "round/safe_zones_controller.h"
#include "round/safe_zones_limits.h"
#include "support/engine_fixture.h"

namespace {

using nlohmann::json;

// Returns a reference into the given level, so what a case writes through it lands in that level.
// The throw makes a missing node end the test with a reason instead of passing some other node on.
json& Controller(json& level) {
    for (json& child : level["children"]) {
        if (child["name"] == "SafeZones") return child["components"][0];
    }
    throw std::runtime_error("no SafeZones node");
}

// Both numbers are zero-based positions in the children arrays, not names: ZoneNode(l, 0, 1) is
// the second zone of the first group. They are not range-checked here, and indexing a mutable json
// array past its end fills it with nulls, so a case must name a zone that exists.
json& ZoneNode(json& level, int group, int zone) {
    for (json& child : level["children"]) {
        if (child["name"] == "Zones") return child["children"][group]["children"][zone];
    }
    throw std::runtime_error("no Zones node");
}

struct LimitCase {
    // Goes into the scoped trace, so a failure tells which case it came from.
    const char* what;
    std::function<void(json&)> breakIt;
    // Handed straight to the check, not written into the level, which is why the camera case
    // leaves the json alone.
    int cameras;
    // The whole expected message; an empty text means the level must pass.
    const char* says;
};

class ArenaLimitsTest : public EngineTest {};

TEST_F(ArenaLimitsTest, EachBrokenLimitIsNamed) {
    const json arena = *platform::Resources::LoadJson("levels/island_ring");
    // The untouched arena comes first: if it passes with 3 cameras, a later refusal comes from the
    // edit. Positions in the messages are zero-based, so erasing entry 1 of group 1 leaves one
    // zone and is told as "zone group 1 has 1 zone".
    const LimitCase cases[] = {
        {"intact", [](json&) {}, 3, ""},
        {"one group",
         [](json& l) {
             json& groups = Controller(l)["Groups"];
             // The first group is copied into the new array before the assignment drops the old
             // one, so the list shrinks to one intact group.
             groups = json::array({groups[0]});
         },
         3, "it has 1 zone group; a level needs at least 2"},
        {"a group of one zone", [](json& l) { Controller(l)["Groups"][1]["SafeZones"].erase(1); }, 3,
         "zone group 1 has 1 zone; each group needs at least 2"},
        {"a zone with no shape", [](json& l) { ZoneNode(l, 0, 1)["components"][1].erase("ZoneTransform"); },
         3, "zone 1 of zone group 0 ('Zone_1') has no shape (ZoneTransform)"},
        {"no car templates", [](json& l) { Controller(l)["CarsPref"] = json::array(); }, 3,
         "it has no car templates (CarsPref)"},
        {"a car template without VehicleData",
         [](json& l) { Controller(l)["CarsPref"][2] = "template:prefabs/bot_shell"; }, 3,
         "car template 2 'prefabs/bot_shell' has no VehicleData"},
        {"no spawn points", [](json& l) { Controller(l)["SpawnPoints"] = json::array(); }, 3,
         "it has no spawn points"},
        {"a spawn point under the floor",
         [](json& l) {
             for (json& child : l["children"]) {
                 if (child["name"] == "SpawnPoints") child["children"][4]["position"] = {0, -9, 0};
             }
         },
         3, "spawn point 4 ('Spawn_4') at (0.0, -9.0, 0.0) is under the floor volume 'FloorVolume'"},
        {"too few virtual cameras", [](json&) {}, 2,
         "the game manager has 2 virtual cameras; a level needs at least 3"},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy for each case keeps one fault from leaking into the next, since the check is
        // expected to name a single fault.
        json level = arena;
        c.breakIt(level);
        platform::LogCapture capture;
        const platform::Template source("levels/broken_island", level);
        platform::GameObject* root = platform::Instantiate(&source);
        ASSERT_NE(root, nullptr);
        const auto* zones = root->GetComponentInChildren<SafeZonesController>();
        ASSERT_NE(zones, nullptr);
        std::string broken;
        // True is expected exactly when the case has no message.
        EXPECT_EQ(CheckSafeZonesLimits(*root, *zones, c.cameras, broken), *c.says == '\0');
        EXPECT_EQ(broken, c.says);
        platform::DestroyImmediate(root);
    }
}

// A component entry whose type is not a text names no component; the search goes on past it.
TEST_F(ArenaLimitsTest, CarTemplateComponentTypeThatIsNotATextIsSkipped) {
    platform::GameObject* root = platform::Instantiate(platform::TemplateRef("levels/island_ring"));
    ASSERT_NE(root, nullptr);
    auto* zones = root->GetComponentInChildren<SafeZonesController>();
    ASSERT_NE(zones, nullptr);
    const struct {
        const char* car;
        const char* says;
    } cases[] = {
        {R"({"components": [{"type": 7}, {"type": "VehicleData"}]})", ""},
        {R"({"components": [{"type": {"name": "VehicleData"}}]})",
         "car template 0 'odd_car' has no VehicleData"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.car);
        // Replaces the whole list with one template built in memory, hence "car template 0" in the
        // message. In the first case the search passes the number 7 and finds VehicleData after
        // it; in the second the name sits inside an object and does not count.
        zones->CarsPref = {
            platform::TemplateRef(std::make_shared<platform::Template>("odd_car", json::parse(c.car)))};
        std::string broken;
        EXPECT_EQ(CheckSafeZonesLimits(*root, *zones, 3, broken), *c.says == '\0');
        EXPECT_EQ(broken, c.says);
    }
    platform::DestroyImmediate(root);
}

}  // namespace
