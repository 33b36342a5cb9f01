// The player's car under a finger: the acceleration curve, normal and hard steering, the ground,
// air and landing rules, locking, and the flip and fall recoveries.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/log/debug.h"
#include "platform/physics/rigid_body.h"
#include "vehicle_fixture.h"
#include "vehicles/safe_zone_agent.h"

using namespace platform;
using vehicletest::kStep;

namespace {

// Fixture for the player car tests. Each test spawns its car through SettledCar on a bare arena
// and can drive it with Hold, Steer and Lift. Those three run one engine frame themselves, which
// the frame counts below include. One frame is a step of 0.02 s, so 50 frames make a second.
class CarUserControllerTest : public vehicletest::VehicleTest {
protected:
    void SetUp() override {
        BuildArena({}, false);
        Finger();
    }

    // A car settled on the ground at the origin, facing +z.
    CarUserController& SettledCar(Vector3 position = {0, 0.05f, 0}) {
        // Cars spawn slightly above their floor. Half a second (25 steps) lets the car drop and
        // come to rest, so the checks do not measure the landing.
        CarUserController& car = PlayerCar(position);
        engine.RunFrames(25);
        return car;
    }
    static float Yaw(const CarUserController& car) { return car.transform().eulerAngles().y; }
    static float ForwardSpeed(const CarUserController& car) {
        // Projected on the car's own forward axis, so sideways sliding does not count and rolling
        // backwards gives a negative value.
        return glm::dot(car.body()->velocity(), car.transform().forward());
    }
    static float HorizontalSpeed(const CarUserController& car) {
        // The vertical part is dropped, so falling or bouncing does not pass for driving.
        const Vector3 velocity = car.body()->velocity();
        return glm::length(Vector3(velocity.x, 0, velocity.z));
    }
};

TEST_F(CarUserControllerTest, AccelerationFollowsTheHoldTimeAndRestartsOnTheNextPress) {
    CarUserController& car = SettledCar();
    car.MaxAcceleration = 1.25f;  // tells the cap from the curve's last key
    Hold();
    // Hold has already run one step, so 49 more make 50 steps x 0.02 s = 1 s of holding. The next
    // 50 reach 2 s, and the 51 after that reach 3.02 s, just past the point where the cap takes
    // over.
    engine.RunFrames(49);
    EXPECT_NEAR(car._driveTime, 1.0f, 1e-4f);
    EXPECT_NEAR(car._acceleration, 0.2f, 1e-4f);
    engine.RunFrames(50);
    EXPECT_NEAR(car._acceleration, 0.5f, 1e-4f);
    engine.RunFrames(51);
    EXPECT_EQ(car._acceleration, 1.25f) << "from 3 s on the factor is MaxAcceleration";
    engine.RunFrames(100);
    EXPECT_EQ(car._acceleration, 1.25f);
    const float expected = car.ForwardSpeedDt * 1.25f * kStep;
    EXPECT_NEAR(ForwardSpeed(car), expected, 0.02f * expected) << "driven at ForwardSpeedDt x factor x step";

    Lift();
    // Lift runs the frame that sees the release, so the hold time is already back at zero here.
    EXPECT_EQ(car._driveTime, 0.0f);
    EXPECT_EQ(car._acceleration, 1.25f) << "lifting keeps the factor";
    engine.RunFrames(10);
    Hold();
    // The press has lasted one step, so the curve is read at 0.02 s. The factor was still 1.25
    // before it, so a value under 0.01 shows that the new press overwrote the kept one.
    EXPECT_NEAR(car._acceleration, car.ForwardSpeedAcceleration.Evaluate(kStep), 1e-6f)
        << "a new press starts at 0";
    EXPECT_LT(car._acceleration, 0.01f);
}

TEST_F(CarUserControllerTest, OnlyASteerBeyondAngleForBrakeSteersHardAtTheFixedBrakeSpeed) {
    struct Case {
        const char* name;
        float stick;
        bool hard;
    };
    // The first stick value equals AngleForBrake exactly, which pins the comparison as strict. The
    // negative one shows that the size of the steer decides, not its sign.
    const Case cases[] = {
        {"at the threshold", 0.5f, false}, {"beyond it", 0.75f, true}, {"left", -0.75f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CarUserController& car = SettledCar({0, 0.05f, 0});
        car.AngleForBrake = 0.5f;
        Hold();
        engine.RunFrames(74);  // 1.5 s: a factor between two keys
        // Taken before steering, for the check further down that the two speed rules can be told
        // apart.
        const float factor = car._acceleration;
        const float startYaw = Yaw(car);
        Steer(c.stick);
        // Steer ran one step, so the turn lasts 10 steps = 0.2 s. The expected angle is therefore
        // stick x rate x 0.2.
        engine.RunFrames(9);
        const float rate = c.hard ? car.CarRotationSenseBrake : car.CarRotationSense;
        // DeltaAngle takes the short way round, so a left turn through 0 is not read as nearly a
        // full turn.
        const float turned = math::DeltaAngle(startYaw, Yaw(car));
        EXPECT_NEAR(turned, c.stick * rate * kStep * 10, 0.5f) << "positive turns right";
        // Hard steering replaces the curve by a fixed speed. Normal steering goes on accelerating
        // during the turn, so its expected speed uses the factor as it is now, not the one saved
        // before.
        const float expected =
            c.hard ? car.ForwardBrakeSpeed * kStep : car.ForwardSpeedDt * car._acceleration * kStep;
        EXPECT_NEAR(HorizontalSpeed(car), expected, 0.03f * expected);
        if (c.hard) {
            // Guards the test itself: if both rules gave nearly the same speed, the check above
            // would pass whichever one the car used.
            EXPECT_GT(std::abs(car.ForwardBrakeSpeed * kStep - car.ForwardSpeedDt * factor * kStep), 1.0f);
        }
        Lift();
        platform::Destroy(&car.gameObject());
        engine.RunFrames(1);
    }
}

TEST_F(CarUserControllerTest, WithOneProbeOnTheMapTheCarNeitherTurnsNorDrivesNorFlies) {
    // A plain platform (not map) with one map tile under the front left wheel.
    Box("Platform", {0, 0.5f, 20}, {20, 1, 20}, "Default");
    // The tile's top is level with the platform's at y = 1, so the car stands flat and the two
    // differ in layer alone. It spans x -1.2 to -0.6 and z 21 to 21.6, ahead and to the left of
    // the car at z = 20.
    Box("Tile", {-0.9f, 0.5f, 21.3f}, {0.6f, 1.0f, 0.6f});
    CarUserController& car = SettledCar({0, 1.05f, 20});
    Hold();
    Steer(0.4f);
    engine.RunFrames(40);
    EXPECT_EQ(car._groundedWhellsRaycast, 1);
    EXPECT_FALSE(car._inAir) << "the wheel volumes still touch";
    EXPECT_LT(HorizontalSpeed(car), 0.05f);
    EXPECT_NEAR(Yaw(car), 0.0f, 0.05f);
}

TEST_F(CarUserControllerTest, LeavingALedgeWithTheFingerHeldGivesTheTakeOffSpeedOnce) {
    Box("Ledge", {0, 2.5f, 0}, {20, 5, 40});
    // The ledge's top is at y = 5 and its far edge at z = 20, which leaves the car 10 units of
    // run-up.
    CarUserController& car = SettledCar({0, 5.05f, 10});
    LogCapture log;
    Hold();
    int takeOffs = 0;
    float takeOffSpeed = 0;
    bool wasInAir = false;
    // Ends once the car is down near the ground, or after 6 s if it never gets there.
    for (int i = 0; i < 300 && car.transform().position().y > 0.5f; ++i) {
        engine.RunFrames(1);
        // The change from grounded to airborne marks a take-off. Its speed is the reference for
        // the rest of the flight.
        if (car._inAir && !wasInAir) {
            ++takeOffs;
            takeOffSpeed = HorizontalSpeed(car);
        }
        if (car._inAir && takeOffs == 1 && wasInAir) {
            EXPECT_NEAR(HorizontalSpeed(car), takeOffSpeed, 0.5f) << "no speed is given in the air";
        }
        wasInAir = car._inAir;
    }
    EXPECT_EQ(takeOffs, 1);
    EXPECT_NEAR(takeOffSpeed, car.ForwardAirSpeed, 0.3f);
    EXPECT_EQ(log.Count(LogLevel::Debug, "in air"), 1u)
        << "one debug line per flight, not per airborne step, and none at the default level";
}

TEST_F(CarUserControllerTest, LeavingALedgeWithTheFingerLiftedCoastsAndIsNotMarkedAirborne) {
    Box("Ledge", {0, 2.5f, 0}, {20, 5, 40});
    CarUserController& car = SettledCar({0, 5.05f, 0});
    Hold();
    engine.RunFrames(100);
    // The finger must come off while the car is still well short of the edge at z = 20, or this
    // would test a driven take-off instead.
    ASSERT_LT(car.transform().position().z, 15.0f);
    Lift();
    bool flewWithoutMark = false;
    for (int i = 0; i < 200; ++i) {
        engine.RunFrames(1);
        ASSERT_FALSE(car._inAir);
        // No probe finds the map while the car is clearly above the ground: it really flew, so the
        // unset _inAir is not just a car that stayed on the ledge.
        if (car._groundedWhellsRaycast == 0 && car.transform().position().y > 1) flewWithoutMark = true;
    }
    EXPECT_TRUE(flewWithoutMark);
    EXPECT_GT(car.transform().position().z, 20.0f) << "it kept its momentum over the edge";
}

TEST_F(CarUserControllerTest, LandingPausesTheDriveForATenthOfASecond) {
    CarUserController& car = SettledCar();
    Hold();
    engine.RunFrames(10);
    // The car stands on the ground, so the next step finds contact with the mark set and treats it
    // as a landing.
    car._inAir = true;  // as if it had just flown
    engine.RunFrames(1);
    EXPECT_FALSE(car._inAir);
    EXPECT_FALSE(car._canAccelerate);
    const float held = car._driveTime;
    // Three steps are 0.06 s, still inside the pause of a tenth of a second. The 0.12 s that
    // follow carry it past the end.
    engine.RunFrames(3);
    EXPECT_EQ(car._driveTime, held) << "the hold time does not advance while landing";
    RunSeconds(0.12f);
    EXPECT_TRUE(car._canAccelerate);
}

TEST_F(CarUserControllerTest, ALockedCarStandsStillAndIgnoresTheFingerUntilUnlocked) {
    GameGUI& screen = GameScreen();
    CarUserController& car = SettledCar();
    // The finger stays down through the lock and the unlock, so the car has to drive off again
    // without a new press.
    Hold();
    RunSeconds(2);
    car.LockMovementAndStop();
    const float held = car._driveTime;
    EXPECT_FALSE(screen.ResetBtn->activeSelf());
    RunSeconds(1);
    EXPECT_LT(HorizontalSpeed(car), 0.3f);
    EXPECT_EQ(car._driveTime, held) << "input is not read while locked";
    car.UnlockMovement();
    EXPECT_TRUE(screen.ResetBtn->activeSelf());
    RunSeconds(1.5f);
    EXPECT_GT(HorizontalSpeed(car), 3.0f);
}

struct FlipCase {
    const char* name;
    Vector3 euler;
    bool ceiling;
    // GoogleTest finds this overload by the argument's type and prints the case's name instead of
    // its raw bytes.
    friend void PrintTo(const FlipCase& flip, std::ostream* out) { *out << flip.name; }
};

class FlipRecoveryTest : public CarUserControllerTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(FlipRecoveryTest, TheCarIsTurnedUprightWhereItLiesAfterTheWait) {
    GameScreen();
    const FlipCase& c = GetParam();
    CarUserController& car = SettledCar({0, 0.05f, 0});
    const Quaternion upright = car.transform().rotation();
    if (c.ceiling) Box("Ceiling", {0, 2.0f, 0}, {10, 0.4f, 10});
    // A tipped car gets 1.2 units of height so that it can roll over clear of the ground. Under
    // the ceiling, whose underside is at y = 1.8, the car stays on its wheels.
    car.transform().SetPositionAndRotation({0, c.ceiling ? 0.05f : 1.2f, 0}, math::Euler(c.euler));
    engine.RunFrames(30);
    ASSERT_TRUE(car._resettingRotation);
    const Vector3 lying = car.transform().position();
    // With the 0.6 s already run this comes to 0.1 s before the wait is over, even if the recovery
    // began on the very first step. The next second passes the end by a wide margin.
    RunSeconds(car.WaitForResettingPosition - 0.7f);
    EXPECT_TRUE(car._resettingRotation) << "still waiting";
    RunSeconds(1.0f);
    EXPECT_FALSE(car._resettingRotation);
    EXPECT_LT(glm::length(car.transform().position() - lying), 1.0f) << "righted in place";
    EXPECT_GT(car.transform().up().y, 0.95f);
    EXPECT_LT(std::abs(glm::dot(car.transform().rotation(), upright)) - 1.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Probes, FlipRecoveryTest,
                         ::testing::Values(FlipCase{"on its roof", {0, 0, 180}, false},
                                           FlipCase{"on its left side", {0, 0, 90}, false},
                                           FlipCase{"on its right side", {0, 0, -90}, false},
                                           FlipCase{"wheels down under a low map ceiling", {0, 0, 0}, true}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "on its roof" becomes "on_its_roof".
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

TEST_F(CarUserControllerTest, AFallHidesTheCarCountsItOutsideAndReplacesAPendingFlipRecovery) {
    GameScreen();
    CarUserController& car = SettledCar();
    auto* agent = car.gameObject().GetComponentInChildren<SafeZoneAgent>();
    ASSERT_NE(agent, nullptr);
    // Set by hand, so that the false read after the fall can only come from the fall.
    agent->SafeZoneStatus = true;
    car.ResettingRotation();
    RunSeconds(0.5f);
    car.ResetPosFloor();
    EXPECT_TRUE(car._resettingFloor);
    EXPECT_TRUE(car.body()->isKinematic);
    EXPECT_FALSE(car.Proxy->activeSelf());
    EXPECT_FALSE(agent->SafeZoneStatus);
    car.ResetPosFloor();  // a second collider of the car entering the floor changes nothing
    // Now 1.5 s after the fall and 2 s after the flip recovery began. The car must still be
    // hidden, and be back by 2.1 s after the fall.
    RunSeconds(1.5f);
    EXPECT_TRUE(car._resettingFloor) << "the flip's callback was replaced";
    EXPECT_FALSE(car.Proxy->activeSelf());
    RunSeconds(0.6f);
    EXPECT_FALSE(car._resettingFloor);
    EXPECT_FALSE(car._resettingRotation);
    EXPECT_TRUE(car.Proxy->activeSelf());
    EXPECT_FALSE(car.body()->isKinematic);
}

TEST_F(CarUserControllerTest, ALockDuringARecoveryOutlastsIt) {
    GameScreen();
    CarUserController& car = SettledCar();
    car.ResetPosFloor();
    car.LockMovementAndStop();
    // Long enough for the fall recovery to finish. Its end hands the car back but must not clear
    // the lock, which belongs to whoever set it.
    RunSeconds(2.5f);
    EXPECT_FALSE(car._resettingFloor);
    EXPECT_TRUE(car._lockedMovement);
    Hold();
    RunSeconds(1);
    EXPECT_LT(HorizontalSpeed(car), 0.3f);
}

}  // namespace
