/*
 * Builds the objects a round needs, writes the arena as JSON and moves game time on in fixed
 * steps. The constructor only creates and links objects; Load puts the arena in the cohort's level
 * list and runs the frames that load and prepare it, and StartLevel begins play. Controller and
 * the accessors built on it search the current level at each call, so they need a loaded level and
 * follow a change of level. The cycle helpers watch the controller's countdown flag, while
 * SetInside decides who survives the cycle.
 */
#include "round_fixture.h"

#include "core/common_game_config.h"
#include "core/levels_preset.h"
#include "feedback/particle_controller.h"
#include "platform/camera/camera.h"
#include "platform/camera/virtual_camera.h"
#include "platform/reflect/json_codec.h"
#include "platform/reflect/template.h"
#include "platform/time/time.h"
#include "platform/ui/graphic.h"
#include "rewards/skins_configuration_preset.h"
#include "rewards/skins_controller.h"
#include "round/game_gui.h"
#include "round/safe_zone_timer.h"
#include "round/safe_zones_controller.h"
#include "round/vantors_game_manager.h"
#include "services/ombrix_ab_test_manager.h"
#include "support/test_cohort.h"
#include "vehicles/ai_car_controller.h"
#include "vehicles/car_user_controller.h"
#include "vehicles/safe_zone_agent.h"

using nlohmann::json;
using platform::GameObject;
using platform::Vector3;

namespace {

json Position(Vector3 p) {
    return json::array({p.x, p.y, p.z});
}

// Wraps JSON as a shared, constant template under a "tests/" name, so the arena and the effects
// need no asset file.
platform::TemplateRef InMemory(const std::string& name, json root) {
    return platform::TemplateRef(
        std::make_shared<const platform::Template>("tests/" + name, std::move(root)));
}

// Zone z of group g: groups sit on a ring 120 units out, their zones 30 apart.
Vector3 ZonePosition(int group, int zone, int groups) {
    // With two groups, group 0 gets angle 0 and sits at (0, 0, 120), and group 1 gets half a turn
    // and sits at about (0, 0, -120); zone 1 of either is 30 further along x. The division needs
    // at least one group, which holds because the caller loops over the groups.
    const float angle = 6.2831853f * static_cast<float>(group) / static_cast<float>(groups);
    return Vector3(std::sin(angle) * 120, 0, std::cos(angle) * 120) +
           Vector3(static_cast<float>(zone) * 30, 0, 0);
}

// The zone refers to its own Shape child by path, so a zone's name must be unique under Zones. The
// trigger is 20 wide, matching the radius of 10, and spans heights 0 to 6.
json Zone(const std::string& name, Vector3 position) {
    return {{"name", name},
            {"active", false},
            {"position", Position(position)},
            {"components",
             {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {20, 6, 20}}, {"center", {0, 3, 0}}},
              {{"type", "SafeZoneData"}, {"ZoneTransform", "@Zones/" + name + "/Shape"}, {"Radius", 10}}}},
            {"children", {{{"name", "Shape"}}}}};
}

}  // namespace

RoundTest::RoundTest() {
    cohort = ActivateNewCohort();

    GameObject& cameraObject = scene().CreateGameObject("MainCamera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPositionAndRotation({0, 30, -40}, platform::math::Euler(35, 0, 0));
    cameraObject.AddComponent<platform::Camera>();

    GameObject& managerObject = scene().CreateGameObject("GameManager");
    manager = &managerObject.AddComponent<GameManager>();
    // Each camera goes into both lists in the same order, so an index into the fixture's list also
    // fits the manager's.
    for (const char* name : {"LevelCam", "ZoneCam", "OverviewCam"}) {
        cameras.push_back(&scene().CreateGameObject(name).AddComponent<platform::VirtualCamera>());
        manager->VirtualCameras.emplace_back(cameras.back());
    }
    GameObject& playerRoot = scene().CreateGameObject("PlayerRoot");
    skins = &scene().CreateGameObject("Skins").AddComponent<SkinsController>();
    skins->PlayerRootObj = &playerRoot.transform();
    skins->SkinsPreset = platform::LoadAsset<SkinsConfigurationPreset>("skins/skins_catalogue");

    GameObject& screen = scene().CreateGameObject("GameScreen");
    gui = &screen.AddComponent<GameGUI>();
    // Both timers are built alike and the name picks the screen's field; any name but ZoneTimer
    // would end up in RespawnTimer.
    for (const char* name : {"ZoneTimer", "RespawnTimer"}) {
        GameObject& timerObject = scene().CreateGameObject(name, &screen.transform());
        auto& timer = timerObject.AddComponent<SafeZoneTimer>();
        timer.timeText = &timerObject.AddComponent<platform::Text>();
        (std::string(name) == "ZoneTimer" ? gui->SafeZoneTimer : gui->RespawnTimer) = &timer;
    }
    gui->ResetBtn = &scene().CreateGameObject("ResetBtn", &screen.transform());

    // Inactive while it is set up, so its start-up reads no nickname file.
    GameObject& roundObject = scene().CreateGameObject("VantorsGameManager");
    roundObject.SetActive(false);
    round = &roundObject.AddComponent<VantorsGameManager>();
    round->NicknamesText = "";
    roundObject.SetActive(true);

    particles = &scene().CreateGameObject("ParticleController").AddComponent<ParticleController>();
    // Each effect is a bare object with a name of its own, which ChildrenNamed can count under the
    // level.
    particles->_explosionPref = InMemory("explosion", {{"name", "explosion_fx"}});
    particles->_explosionWaterPref = InMemory("splash", {{"name", "splash_fx"}});
    particles->_respawnPref = InMemory("respawn", {{"name", "respawn_fx"}});

    // Persistent: the manager replaces its run-time listeners when a car is worn.
    manager->OnGameStateChanged.AddPersistentListener(
        [this](GameState state) { _states.emplace_back(state, platform::Time::time()); });
}

// The active cohort is held outside the fixture, so it is dropped here or the next test would
// still find this one's.
RoundTest::~RoundTest() {
    ActiveCohort().reset();
}

// Zones, points and groups are gathered first, and the final tree then takes them in. Names are
// the only links: a group lists "@Zones/Zone0_1" or "@Points/Group0_2", so the loops that write
// these references and the loops that create the objects must spell the names alike.
json RoundTest::ArenaJson(const ArenaOptions& options) {
    json zones = json::array();
    json groups = json::array();
    for (int g = 0; g < options.groups; ++g) {
        json group = {{"SafeZones", json::array()}, {"SpawnPoints", json::array()}};
        for (int z = 0; z < options.zonesPerGroup; ++z) {
            const std::string name = "Zone" + std::to_string(g) + "_" + std::to_string(z);
            zones.push_back(Zone(name, ZonePosition(g, z, options.groups)));
            group["SafeZones"].push_back("@Zones/" + name);
        }
        for (int b = 0; b < options.bots; ++b)
            group["SpawnPoints"].push_back("@Points/Group" + std::to_string(g) + "_" + std::to_string(b));
        // Without reset points the key is left out altogether; the Reset objects are still created
        // below, but no group refers to them.
        if (options.resetPoints) group["ResetPointForGroup"] = "@Points/Reset" + std::to_string(g);
        groups.push_back(group);
    }
    json points = json::array({{{"name", "PlayerSpawn"}, {"position", {0, 0.5, -60}}}});
    json spawn = json::array();
    for (int b = 0; b < options.bots; ++b) {
        const std::string name = "Spawn" + std::to_string(b);
        // Bot 0 starts at x = -40 facing 0 degrees and bot 2 at x = -20 facing 20 degrees, so the
        // cars stand 10 apart.
        points.push_back(
            {{"name", name}, {"position", {-40 + 10 * b, 0.5, -20}}, {"rotation", {0, 10 * b, 0}}});
        spawn.push_back("@Points/" + name);
    }
    for (int g = 0; g < options.groups; ++g) {
        points.push_back({{"name", "Reset" + std::to_string(g)}, {"position", {5 * g, 0.5, 40}}});
        for (int b = 0; b < options.bots; ++b)
            points.push_back({{"name", "Group" + std::to_string(g) + "_" + std::to_string(b)},
                              {"position", {-20 + 8 * b, 0.5, 20 + g}}});
    }
    // SafeZoneTimer is the cycle's length here, a plain number, whereas the game screen's field of
    // that name points to a timer object.
    json controller = {
        {"type", "SafeZonesController"},
        {"Groups", groups},
        {"CountdownDataPref", "template:prefabs/countdown_marker"},
        {"StartGroupId", options.startGroup},
        {"CarsPref", {"template:prefabs/car_bodies/buggy", "template:prefabs/car_bodies/racer"}},
        {"SpawnPoints", spawn},
        {"BaseAIPref", "template:prefabs/bot_shell"},
        {"BotsRoot", "@Bots"},
        {"PlayerDefaultSpawnPoint", "@Points/PlayerSpawn"},
        {"DeltaRadius", options.deltaRadius},
        {"RadiusLimits", {options.radiusLimits.x, options.radiusLimits.y}},
        {"WarningStageCountdownTime", options.warning},
        {"CriticalStageCountdownTime", options.critical},
        {"SafeZoneTimer", options.cycle}};
    // The ground's top is at y = 0 and it ends 160 from the centre. The floor trigger spans y =
    // -40 to -20 and reaches 1000 out, so a car put at (200, -25, 0) is past the ground's edge and
    // already inside the volume.
    return {{"name", "FixtureArena"},
            {"components", {{{"type", "LevelController"}}, {{"type", "NavMeshSurface"}}}},
            {"children",
             {{{"name", "Ground"},
               {"layer", "Map"},
               {"position", {0, -0.5, 0}},
               {"components", {{{"type", "BoxCollider"}, {"size", {320, 1, 320}}}}}},
              {{"name", "Zones"}, {"children", zones}},
              {{"name", "Points"}, {"children", points}},
              {{"name", "Bots"}},
              {{"name", "Floor"},
               {"position", {0, -30, 0}},
               {"components",
                {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2000, 20, 2000}}},
                 {{"type", "FloorTrigger"}}}}},
              {{"name", "Round"}, {"components", {controller}}}}}};
}

void RoundTest::Load(const ArenaOptions& options) {
    round->Nicknames = options.nicknames;
    // The list gets a single entry, the arena made from these options, which is the level 0 asked
    // for below.
    cohort->LevelsPreset->UseResourcesLoading = false;
    cohort->LevelsPreset->NonResourcesLevels = {InMemory("arena", ArenaJson(options))};
    // The first load is the manager's start-up; a test playing several arenas loads the next itself.
    if (manager->CurrentLevelGO)
        manager->LoadLevel(0);
    else
        engine.Frame();
    ASSERT_NE(manager->CurrentLevelGO.get(), nullptr);
    // The controller's preparation runs at its first frame.
    engine.Frame();
}

void RoundTest::StartLevel() {
    manager->StartGame();
    // An arena made without bots passes, since its spawn points are empty too; the check fails
    // only when there are spawn points and no bot came of them.
    ASSERT_FALSE(Controller().Bots.empty() && !Controller().SpawnPoints.empty());
}

platform::GameObject& RoundTest::Level() const {
    return *manager->CurrentLevelGO;
}

SafeZonesController& RoundTest::Controller() const {
    return *Level().GetComponentInChildren<SafeZonesController>();
}

SafeZoneAgent& RoundTest::PlayerAgent() const {
    return *Controller()._playerAgent;
}

CarUserController& RoundTest::PlayerCar() const {
    return *Controller()._player;
}

bool RoundTest::RunUntil(const std::function<bool()>& done, float maxSeconds) {
    // The cast drops the fraction and the added frame makes up for it, so the limit is not cut
    // short: with a step of 0.25, 1 second gives 4 + 1 = 5 frames.
    const int frames = static_cast<int>(maxSeconds / platform::Time::fixedDeltaTime()) + 1;
    return engine.RunUntil(done, frames);
}

void RoundTest::RunSeconds(float seconds) {
    // Adding a half rounds to the nearest frame; without it a quotient that falls just under a
    // whole number would lose a frame.
    engine.RunFrames(static_cast<int>(seconds / platform::Time::fixedDeltaTime() + 0.5f));
}

float RoundTest::RunToCycleEnd(float maxSeconds) {
    // A non-fatal check, because a fatal one cannot be used in a function that returns a value;
    // after a timeout the current time is still returned. It does not wait for a countdown to
    // start.
    EXPECT_TRUE(RunUntil([this] { return !Controller()._countdownRunning; }, maxSeconds));
    return platform::Time::time();
}

bool RoundTest::AwaitNextCycle() {
    // A countdown that is still running satisfies this at once, so the previous cycle must have
    // ended before the call.
    if (!RunUntil([this] { return Controller()._countdownRunning; }, 10)) return false;
    // Goes just past the half second at which survivors are marked outside, so a SetInside made
    // afterwards is not undone by it.
    RunSeconds(0.52f);
    return true;
}

int RoundTest::ChildrenNamed(const std::string& name) const {
    int count = 0;
    // Only direct children of the level are counted, not objects deeper in the tree.
    for (platform::Transform* child : Level().transform().children())
        count += child->gameObject().name == name;
    return count;
}

int RoundTest::DestroyedBots() const {
    int count = 0;
    // A bot whose object is already gone counts as well as one flagged destroyed, so the number
    // does not drop when the object is removed.
    for (const auto& bot : Controller().Bots) count += (!bot || bot->IsDestroyed) ? 1 : 0;
    return count;
}

void RoundTest::SetInside(int bot, bool inside) {
    SafeZoneAgent* agent =
        bot < 0 ? &PlayerAgent() : Controller()._botsAgents[static_cast<std::size_t>(bot)].get();
    // A fatal check leaves only this helper, which is enough to keep a null agent from being used;
    // the calling test goes on, marked as failed.
    ASSERT_NE(agent, nullptr);
    if (inside)
        agent->SafeZoneEnter();
    else
        agent->SafeZoneExit();
}
