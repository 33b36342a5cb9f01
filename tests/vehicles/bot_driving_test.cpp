// Bot driving: the desired speed under distance caution, planning and following the path, the
// retry of a destination off the mesh, avoidance and the reverse manoeuvre, the straight run after
// a fall, and the lone bot that must make a zone 100 m away within the zone timer.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/level_links.h"
#include "platform/log/debug.h"
#include "platform/object/component.h"
#include "platform/random/random.h"
#include "platform/time/time.h"
#include "vehicle_fixture.h"
#include "vehicles/vehicle_data.h"

using namespace platform;

namespace {

// Answers destination queries as the zone controller does: a uniform point of a disc.
class ZoneDisc final : public Component, public SafeZonesLink {
public:
    Vector3 centre{0};
    float radius = 30;

    void InitializeZones() override {}
    Vector3 GetResetPosition() const override { return centre; }
    Vector3 GetRealCurrentZone() const override { return centre; }
    Vector3 CurrentSafeZoneRespawnPosition() const override { return centre; }
    Vector3 CurrentSafeZonePosition() const override {
        const float angle = static_cast<float>(Random::Range(0, 360)) * math::kDegToRad;
        return centre +
               Vector3(std::cos(angle), 0, std::sin(angle)) * std::sqrt(Random::Range(0.0f, 1.0f)) * radius;
    }
};

class BotDrivingTest : public vehicletest::VehicleTest {
protected:
    void SetUp() override { BuildArena(); }

    ZoneDisc& Zones(Vector3 centre, float radius) {
        auto& zones = scene().CreateGameObject("Zones").AddComponent<ZoneDisc>();
        zones.centre = centre;
        zones.radius = radius;
        return zones;
    }
    static VantorAIControl& Driver(AICarController& bot) {
        return *bot.VantorController->GetComponent<VantorAIControl>();
    }
};

TEST_F(BotDrivingTest, DistanceCautionSlowsTheDesiredSpeedNearTheWaypoint) {
    AICarController& bot = Bot("racer", {0, 0, 0});
    VantorAIControl& driver = Driver(bot);
    driver.SetEnabled(false);
    engine.RunFrames(30);
    // The documented defaults.
    driver.m_CautiousSpeedFactor = 0.05f;
    driver.m_CautiousMaxDistance = 100;
    driver.m_CautiousMaxAngle = 50;
    driver.m_CautiousAngularVelocityFactor = 30;
    driver.m_BrakeCondition = BrakeCondition::TargetDistance;
    bot.VantorController->m_Topspeed = 200;
    struct Case {
        float distance;
        float expected;
    };
    for (const Case& c : {Case{10, 29}, Case{50, 105}, Case{100, 200}, Case{160, 200}}) {
        SCOPED_TRACE(c.distance);
        bot.WaypointTarget->SetPosition(bot.Car->position() + Vector3(0, 0, c.distance));
        EXPECT_NEAR(driver.DesiredSpeed(), c.expected, 0.5f);
    }
    driver.m_BrakeCondition = BrakeCondition::NeverBrake;
    EXPECT_EQ(driver.DesiredSpeed(), 200.0f);
}

TEST_F(BotDrivingTest, TheWaypointWalksThePathAndStaysOnTheDestination) {
    // A wall between the bot and its destination: the path bends round it.
    Box("Wall", {0, 1.5f, 20}, {30, 3, 2}, "Default");
    AICarController& bot = Bot("sprinter", {0, 0, 0});
    engine.RunFrames(2);
    const Vector3 destination(0, 0, 45);
    bot.Run(destination, false);
    ASSERT_GE(bot._corners().size(), 3u) << "start, a corner round the wall, destination";
    EXPECT_TRUE(bot._canRun);
    EXPECT_TRUE(engine.RunUntil([&] { return !bot._canRun; }, 20 * 50));
    EXPECT_EQ(bot._currentPoint, static_cast<int>(bot._corners().size()) - 1);
    EXPECT_LT(glm::distance(bot.WaypointTarget->position(), bot._corners().back()), 1e-4f);
    RunSeconds(5);
    EXPECT_LT(glm::distance(bot.WaypointTarget->position(), bot._corners().back()), 1e-4f);
    EXPECT_LT(glm::distance(bot.Car->position(), destination), 15.0f) << "it circles near the destination";
}

TEST_F(BotDrivingTest, ADestinationOffTheMeshIsRetriedWithAFreshPointOfTheZone) {
    ZoneDisc& zones = Zones({0, 0, 60}, 10);
    AICarController& bot = Bot("buggy", {0, 0, 0}, 0, "bot_3", &zones);
    engine.RunFrames(2);
    LogCapture log;
    bot.Run({900, 0, 900}, false);
    EXPECT_TRUE(log.Contains("invalid path bot id_bot_3"));
    EXPECT_TRUE(bot._corners().empty());
    EXPECT_FALSE(log.Contains("try recalculate path bot id_bot_3"));
    engine.RunFrames(1);
    EXPECT_EQ(log.Count(LogLevel::Info, "try recalculate path bot id_bot_3"), 1u);
    ASSERT_FALSE(bot._corners().empty());
    EXPECT_LE(glm::distance(bot._corners().back(), Vector3(0, 0, 60)), 10.5f)
        << "the new destination is in the zone";
    EXPECT_TRUE(bot._canRun);
}

TEST_F(BotDrivingTest, TouchingBotsAvoidEachOtherAndBackAwayFromAStandstillUntilClear) {
    AICarController& front = Bot("racer", {0, 0, 0}, 0, "bot_0");
    AICarController& facing = Bot("racer", {0, 0, 3.75f}, 180, "bot_1");
    AICarController& behind = Bot("racer", {0, 0, -3.75f}, 0, "bot_2");
    for (AICarController* bot : {&front, &facing, &behind}) Driver(*bot).MaxRaycastDistance = 10;
    engine.RunFrames(3);
    ASSERT_TRUE(Driver(front)._needReverse);
    ASSERT_TRUE(Driver(facing)._needReverse);
    EXPECT_NEAR(Driver(front).m_AvoidOtherCarTime, Time::time() + 1, 0.1f);
    EXPECT_EQ(Driver(facing).m_AvoidOtherCarSlowdown, 0.5f) << "the other car is ahead";
    EXPECT_EQ(std::abs(Driver(facing).m_AvoidPathOffset), Driver(facing).m_LateralWanderDistance);
    EXPECT_EQ(Driver(behind).m_AvoidOtherCarSlowdown, 0.5f);

    // Leave the facing pair alone: the two reverse apart until nothing is within 10 m ahead.
    Destroy(&behind.gameObject());
    float endGap = -1;
    for (int i = 0; i < 600 && endGap < 0; ++i) {
        engine.RunFrames(1);
        if (!Driver(front)._needReverse)
            endGap = glm::distance(front.Car->position(), facing.Car->position());
    }
    ASSERT_GT(endGap, 0) << "the reverse manoeuvre ends";
    EXPECT_GT(endGap, 10.0f) << "only once the probe ahead is clear";
    EXPECT_LT(front.Car->position().z, -2.0f) << "it backed away";
}

TEST_F(BotDrivingTest, AfterAFallTheBotDrivesStraightAtTheZoneCentre) {
    AICarController& bot = Bot("bruiser", {0, 0, 0}, 90);
    engine.RunFrames(2);
    bot.Run({0, 0, -40}, false);
    const Vector3 centre(50, 0, 50);
    bot.RespawnAroundTargetZone(centre);
    EXPECT_FALSE(bot._canRun);
    EXPECT_EQ(bot.WaypointTarget->position(), centre);
    EXPECT_TRUE(engine.RunUntil([&] { return glm::distance(bot.Car->position(), centre) < 8; }, 20 * 50));
    EXPECT_EQ(bot.WaypointTarget->position(), centre) << "no path is followed";
}

// A zone 100 m away in a random direction, its default radius, a random destination in it, a bot
// of a random body facing a random way: it must get into the zone within the default timer, and
// (circling its destination, which may lie at the zone's edge) nearly always be inside at the end.
TEST_F(BotDrivingTest, ALoneBotMakesAZoneAHundredMetresAwayWithinTheTimer) {
    const char* bodies[] = {"sprinter", "bruiser", "racer", "buggy"};
    constexpr int kTrials = 40;
    constexpr float kZoneRadius = 30;
    int reached = 0;
    int insideAtTheEnd = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        Random::InitState(1000 + static_cast<std::uint64_t>(trial));
        const float bearing = Random::Range(0.0f, 360.0f) * math::kDegToRad;
        const Vector3 centre = Vector3(std::sin(bearing), 0, std::cos(bearing)) * 100.0f;
        ZoneDisc& zones = Zones(centre, kZoneRadius);
        AICarController& bot =
            Bot(bodies[Random::Range(0, 4)], {0, 0, 0}, Random::Range(0.0f, 360.0f), "bot_0", &zones);
        engine.RunFrames(1);
        bot.Run(zones.CurrentSafeZonePosition(), false);
        auto inside = [&] {
            const Vector3 at = bot.Car->position();
            return glm::distance(Vector3(at.x, 0, at.z), centre) < kZoneRadius;
        };
        bool entered = false;
        for (int step = 0; step < 20 * vehicletest::kStepsPerSecond; ++step) {
            engine.RunFrames(1);
            entered = entered || inside();
        }
        reached += entered ? 1 : 0;
        insideAtTheEnd += inside() ? 1 : 0;
        Destroy(&bot.gameObject());
        Destroy(&zones.gameObject());
        engine.RunFrames(1);
    }
    EXPECT_GE(reached, kTrials * 95 / 100) << reached << " of " << kTrials;
    EXPECT_GE(insideAtTheEnd, kTrials * 90 / 100) << insideAtTheEnd << " of " << kTrials;
}

}  // namespace
