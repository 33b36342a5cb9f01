// The floor volume under the arena: a fallen bot splashes and is put back near the zone, the
// player's car splashes and goes through its fall recovery, and a bot's contact never resets the
// player's car.
#include "feedback/particle_controller.h"
#include "platform/physics/rigid_body.h"
#include "platform/time/time.h"
#include "round/safe_zones_controller.h"
#include "round_fixture.h"
#include "vehicles/ai_car_controller.h"
#include "vehicles/car_user_controller.h"
#include "vehicles/safe_zone_agent.h"

using platform::Vector3;

namespace {

TEST_F(RoundTest, AFallenBotSplashesAndIsPutBackNearTheZone) {
    particles->FloorY = -1;
    ArenaOptions options;
    options.cycle = 30;
    Load(options);
    StartLevel();
    AICarController& bot = *Controller().Bots[1];
    platform::Transform& car = *bot.Car;
    car.SetPosition({200, -25, 0});
    ASSERT_TRUE(RunUntil([this] { return ChildrenNamed("splash_fx") > 0; }, 1));
    engine.RunFrames(3);
    EXPECT_GT(car.position().y, -5) << "back on the arena";
    EXPECT_LT(glm::length(car.position() - Controller()._respawnPoint), Controller().RadiusLimits.y + 10);
    EXPECT_FALSE(PlayerCar()._resettingFloor) << "a bot's contact never resets the player's car";
}

TEST_F(RoundTest, ThePlayersCarFallingInGoesThroughItsFallRecovery) {
    ArenaOptions options;
    options.cycle = 30;
    Load(options);
    StartLevel();
    SetInside(-1, true);
    PlayerCar().transform().SetPosition({200, -25, 0});
    ASSERT_TRUE(RunUntil([this] { return PlayerCar()._resettingFloor; }, 1));
    EXPECT_GE(ChildrenNamed("splash_fx"), 1);
    EXPECT_FALSE(PlayerAgent().SafeZoneStatus) << "a fallen car counts as outside";
    ASSERT_TRUE(RunUntil([this] { return !PlayerCar()._resettingFloor; }, PlayerCar().WaitFloorReset + 1));
    const Vector3 reset = Controller().GetResetPosition();
    EXPECT_NEAR(PlayerCar().transform().position().x, reset.x, 0.5f);
    EXPECT_NEAR(PlayerCar().transform().position().z, reset.z, 0.5f);
}

}  // namespace
