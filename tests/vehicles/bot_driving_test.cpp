// Bot driving: the desired speed under distance caution, planning and following the path, the
// retry of a destination off the mesh, avoidance and the reverse manoeuvre that frees a pinned bot,
// the path after a fall, the recovery of a flipped bot, the stop inside a small zone, and the lone
// bot that must make a zone
// 100 m away within the zone timer.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/level_links.h"
#include "platform/log/debug.h"
#include "platform/object/component.h"
#include "platform/physics/collider.h"
#include "platform/random/random.h"
#include "platform/time/time.h"
#include "round/safe_zone_data.h"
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
    float CurrentZoneRadius() const override { return radius; }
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
    // The zone's trigger volume (a box round the disc), which counts cars in as the arenas' zones do.
    void ZoneVolume(Vector3 centre, float radius) {
        GameObject& zone = scene().CreateGameObject("ZoneVolume");
        zone.transform().SetPosition(centre);
        auto& volume = zone.AddComponent<BoxCollider>();
        volume.isTrigger = true;
        volume.size = {2 * radius, 4, 2 * radius};
        zone.AddComponent<SafeZoneData>().ZoneTransform = &zone.transform();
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

// Distance caution near the waypoint in proportion to how sharply the path turns there: a corner
// the path goes on from almost straight keeps the car near its top speed; the destination gets it
// all.
TEST_F(BotDrivingTest, CautionAtAPathCornerFollowsHowSharplyThePathTurns) {
    // A pillar just right of the straight line: the path passes it with a slight bend.
    Box("Pillar", {2.5f, 1.5f, 20}, {4, 3, 2}, "Default");
    AICarController& bot = Bot("racer", {0, 0, 12});
    VantorAIControl& driver = Driver(bot);
    driver.SetEnabled(false);
    engine.RunFrames(2);
    bot.Run({0, 0, 60}, false);
    engine.RunFrames(1);
    ASSERT_GE(bot._corners().size(), 3u) << "start, the pillar's corner, destination";
    ASSERT_EQ(bot._currentPoint, 1);
    const float toCorner = glm::distance(bot.WaypointTarget->position(), bot.Car->position());
    ASSERT_LT(toCorner, driver.m_CautiousMaxDistance * 0.6f) << "well inside the distance caution";
    const float top = bot.VantorController->m_Topspeed;
    EXPECT_GT(driver.DesiredSpeed(), top * 0.8f) << "a slight bend";
    // The same distance from the destination (off to the side, clear of the pillar): full caution.
    bot.Run(bot.Car->position() + Vector3(-toCorner, 0, 0), false);
    engine.RunFrames(1);
    EXPECT_LT(driver.DesiredSpeed(), top * 0.5f) << "the destination";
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

TEST_F(BotDrivingTest, TouchingBotsAvoidEachOtherAndBackAwayFromAStandstill) {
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

    // Leave the facing pair alone: the two reverse apart; with something still within the long
    // probes the reverse lasts no longer than its cap.
    Destroy(&behind.gameObject());
    int steps = 0;
    while (Driver(front)._needReverse && steps < 10 * vehicletest::kStepsPerSecond) {
        engine.RunFrames(1);
        ++steps;
    }
    EXPECT_LE(steps, static_cast<int>(Driver(front).MaxReverseTime * vehicletest::kStepsPerSecond) + 1);
    EXPECT_GE(steps, static_cast<int>(Driver(front).MinReverseTime * vehicletest::kStepsPerSecond) - 1);
    EXPECT_LT(front.Car->position().z, -1.0f) << "it backed away";
}

// Nose first against a building with its destination behind it on the far side: the bot backs
// off, turns and gets there.
TEST_F(BotDrivingTest, ABotNosedIntoAWallLeavesIt) {
    Box("Building", {0, 3, 6.2f}, {24, 6, 12}, "Default");
    AICarController& bot = Bot("racer", {0, 0, -1.4f}, 20);
    engine.RunFrames(2);
    const Vector3 destination(-8, 0, -20);
    bot.Run(destination, false);
    const Vector3 start = bot.Car->position();
    EXPECT_TRUE(engine.RunUntil([&] { return glm::distance(bot.Car->position(), start) > 6; },
                                6 * vehicletest::kStepsPerSecond))
        << "it leaves the wall within a few seconds";
    EXPECT_TRUE(engine.RunUntil([&] { return glm::distance(bot.Car->position(), destination) < 6; },
                                15 * vehicletest::kStepsPerSecond));
}

// A bot pinned against a wall with another car right behind it: the contact behind starts no
// reverse; the reverse that the wall starts ends once the car behind stops it, and the bot works
// its way out along the wall.
TEST_F(BotDrivingTest, AReverseWithABotBehindEndsAndTheBotGetsFree) {
    Box("Wall", {0, 1.5f, 3.2f}, {40, 3, 1}, "Default");
    AICarController& bot = Bot("bruiser", {0, 0, 0.6f}, 0, "bot_0");
    AICarController& parked = Bot("buggy", {0, 0, -3.4f}, 0, "bot_1");
    Driver(parked).SetEnabled(false);
    engine.RunFrames(2);
    const Vector3 destination(0, 0, 30);  // beyond the wall: the path goes round one end
    bot.Run(destination, false);
    engine.RunFrames(5);
    EXPECT_FALSE(Driver(bot)._needReverse) << "a car behind starts no reverse";
    ASSERT_TRUE(engine.RunUntil([&] { return Driver(bot)._needReverse; }, 4 * vehicletest::kStepsPerSecond))
        << "the wall ahead does";
    int steps = 0;
    while (Driver(bot)._needReverse && steps < 10 * vehicletest::kStepsPerSecond) {
        engine.RunFrames(1);
        ++steps;
    }
    EXPECT_LE(steps, static_cast<int>(Driver(bot).MaxReverseTime * vehicletest::kStepsPerSecond) + 1);
    const Vector3 start = bot.Car->position();
    EXPECT_TRUE(engine.RunUntil([&] { return glm::distance(bot.Car->position(), start) > 6; },
                                10 * vehicletest::kStepsPerSecond))
        << "it gets free";
}

// After a fall the bot plans a path into the zone from where it was put back, like any other bot.
TEST_F(BotDrivingTest, ARespawnedBotReachesTheZoneByItsPath) {
    Box("Wall", {0, 1.5f, 20}, {30, 3, 2}, "Default");
    AICarController& bot = Bot("bruiser", {0, 0, 0});
    engine.RunFrames(2);
    bot.Run({0, 0, -40}, false);
    const Vector3 destination(0, 0, 45);
    bot.RespawnAroundTargetZone(destination);
    EXPECT_TRUE(bot._canRun);
    ASSERT_GE(bot._corners().size(), 3u) << "the path bends round the wall";
    EXPECT_TRUE(engine.RunUntil([&] { return glm::distance(bot.Car->position(), destination) < 8; },
                                20 * vehicletest::kStepsPerSecond));
}

// On its roof, or on its side, a bot is back on its wheels within a few seconds and drives on.
TEST_F(BotDrivingTest, AFlippedBotRecovers) {
    const float rolls[] = {180, 90};
    float x = 0;
    for (float roll : rolls) {
        SCOPED_TRACE(roll);
        AICarController& bot = Bot("sprinter", {x += 20, 1.5f, 0});
        bot.Car->SetRotation(math::Euler(0, 0, roll));
        engine.RunFrames(2);
        bot.Run({x, 0, 40}, false);
        EXPECT_TRUE(
            engine.RunUntil([&] { return bot.Car->up().y > 0.9f; }, 3 * vehicletest::kStepsPerSecond));
        RunSeconds(4);
        EXPECT_GT(bot.Car->up().y, 0.9f);
        EXPECT_GT(bot.Car->position().z, 5.0f) << "it drives on";
    }
}

// A bot sent into a small zone stops in it and holds there until the timer ends, instead of
// circling its destination and out of the zone again.
TEST_F(BotDrivingTest, ABotThatReachedASmallZoneStopsInsideAndStaysUntilTheTimerEnds) {
    for (float radius : {2.5f, 5.0f}) {
        SCOPED_TRACE(radius);
        Random::InitState(7);
        const Vector3 centre(0, 0, 40);
        ZoneDisc& zones = Zones(centre, radius);
        ZoneVolume(centre, radius);
        AICarController& bot = Bot("racer", {0, 0, 0}, 0, "bot_0", &zones);
        engine.RunFrames(1);
        bot.Run(zones.CurrentSafeZonePosition(), false);
        auto inside = [&] {
            const Vector3 at = bot.Car->position();
            return glm::distance(Vector3(at.x, 0, at.z), centre) < radius;
        };
        int entered = -1;
        int left = 0;
        for (int step = 0; step < 20 * vehicletest::kStepsPerSecond; ++step) {
            engine.RunFrames(1);
            if (entered < 0 && inside()) entered = step;
            if (entered >= 0 && !inside()) ++left;
        }
        ASSERT_GE(entered, 0) << "it got in";
        EXPECT_LT(entered, 10 * vehicletest::kStepsPerSecond);
        EXPECT_EQ(left, 0) << "steps outside after it got in";
        EXPECT_LT(bot.VantorController->CurrentSpeed(), 1.0f) << "it stands in the zone";
        Destroy(&bot.gameObject());
        engine.RunFrames(1);
    }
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
