/*
 * Builds the scene shared by the level tests and drives its car. The constructor prepares the
 * presets, manager and skins, but the level and the player exist only after StartScene has run the
 * first frame, so the accessors and Drive depend on that call. Drive attaches a WaypointDriver to
 * the car and runs the engine until the driver has passed its last waypoint, has been destroyed,
 * or time is up.
 */
#include "core/level_fixture.h"

#include "core/collectible_item_trigger.h"
#include "core/game_end_helper.h"
#include "core/levels_preset.h"
#include "core/player_controller.h"
#include "platform/physics/rigid_body.h"
#include "platform/reflect/json_codec.h"
#include "platform/time/time.h"
#include "rewards/skins_configuration_preset.h"
#include "rewards/skins_controller.h"
#include "services/ombrix_ab_test_manager.h"
#include "support/test_cohort.h"

using platform::GameObject;
using platform::Transform;
using platform::Vector3;

void RecordingRoundCameras::EnableFollow(Transform* follow) {
    calls.push_back("Follow:" + (follow ? follow->gameObject().name : std::string("none")));
}

void RecordingRoundCameras::EnableLook(Transform* look) {
    calls.push_back("Look:" + (look ? look->gameObject().name : std::string("none")));
}

void WaypointDriver::FixedUpdate() {
    auto* body = GetComponent<platform::RigidBody>();
    // With no waypoints the driver counts as arrived at once, so the indexing below stays in
    // range.
    if (!body || Arrived()) return;
    Vector3 position = transform().position();
    Vector3 toTarget = waypoints[_next] - position;
    // Height is ignored, so a waypoint above or below the road can still be reached.
    toTarget.y = 0;
    if (glm::length(toTarget) < 0.5f) {
        ++_next;
        if (Arrived()) body->SetVelocity(Vector3(0, body->velocity().y, 0));
        return;
    }
    Vector3 velocity = glm::normalize(toTarget) * speed;
    // The body keeps its own vertical speed, so gravity and slopes still act on it while the
    // driver sets the horizontal part.
    velocity.y = body->velocity().y;
    body->SetVelocity(velocity);
    body->SetAngularVelocity(Vector3(0));
}

LevelSceneTest::LevelSceneTest() {
    cohort = ActivateNewCohort();
    LevelsPreset& levels = *cohort->LevelsPreset;
    levels.UseResourcesLoading = true;
    for (int n = 1; n <= 5; ++n) levels.Levels.push_back("levels/fixtures/level_" + std::to_string(n));

    _manager = &scene().CreateGameObject("GameManager").AddComponent<GameManager>();
    playerRoot = &scene().CreateGameObject("PlayerRoot").transform();
    _skins = &scene().CreateGameObject("Skins").AddComponent<SkinsController>();
    _skins->PlayerRootObj = playerRoot;
    _skins->SkinsPreset = platform::LoadAsset<SkinsConfigurationPreset>("skins/skins_catalogue");
}

LevelSceneTest::~LevelSceneTest() {
    // The active cohort is shared beyond this fixture, so it is released to keep these presets out
    // of the next test.
    ActiveCohort().reset();
}

void LevelSceneTest::StartScene() {
    engine.Frame();
}

GameObject& LevelSceneTest::Level() const {
    return *_manager->CurrentLevelGO;
}

PlayerController& LevelSceneTest::Player() const {
    return *_manager->CurrentPlayerController.As<PlayerController>();
}

GameObject& LevelSceneTest::Car() const {
    return Player().gameObject();
}

std::vector<Vector3> LevelSceneTest::CoinPositions() const {
    std::vector<CollectibleItemTrigger*> coins;
    Level().GetComponentsInChildren(coins);
    std::vector<Vector3> positions;
    for (CollectibleItemTrigger* coin : coins) positions.push_back(coin->transform().position());
    return positions;
}

Vector3 LevelSceneTest::VolumePosition(bool failed) const {
    std::vector<GameEndHelper*> volumes;
    Level().GetComponentsInChildren(volumes);
    for (GameEndHelper* volume : volumes) {
        if (volume->isFailed == failed) return volume->transform().position();
    }
    // The failure is recorded without stopping the test, and the zero vector merely gives the
    // caller something to continue with.
    ADD_FAILURE() << "the level has no " << (failed ? "fail" : "finish") << " volume";
    return Vector3(0);
}

bool LevelSceneTest::Drive(const std::vector<Vector3>& waypoints, float maxSeconds) {
    WaypointDriver& driver = Car().AddComponent<WaypointDriver>();
    driver.waypoints = waypoints;
    // The car can be destroyed during the run, taking the driver with it; the reference then turns
    // null and ends the loop.
    platform::Ref<WaypointDriver> alive(&driver);
    int frames = static_cast<int>(maxSeconds / platform::Time::fixedDeltaTime());
    bool arrived = engine.RunUntil([&] { return !alive || alive->Arrived(); }, frames);
    if (alive) platform::Destroy(alive.get());
    engine.Frame();
    return arrived;
}

void LevelSceneTest::RecordStates() {
    _manager->OnGameStateChanged.AddListener([this](GameState state) { states.push_back(state); });
}
