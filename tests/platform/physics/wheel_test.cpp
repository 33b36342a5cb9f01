// Wheel colliders on the four-wheel test car: rest without creep or jitter, drive, brake, skid, stay
// finite under any input, and report the air, the ground under each wheel and the wheel pose.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "physics_scene.h"
#include "support/engine_fixture.h"

using namespace platform;
using physicstest::LoadArena;
using physicstest::MakeBox;
using physicstest::MakeCar;
using physicstest::TestCar;

namespace {

// Every test starts with the arena loaded, and most place the car in its clear lane. Speeds are
// read from the body rather than the wheels, so a spinning or locked wheel cannot pass for motion.
class WheelTest : public EngineTest {
protected:
    void SetUp() override { ASSERT_NE(LoadArena(), nullptr); }

    float Speed(const TestCar& car) const { return glm::length(car.body->velocity()); }
    // Velocity along the car's heading: negative when it rolls backwards, and blind to sideways
    // sliding, which Speed does include.
    float ForwardSpeed(const TestCar& car) const {
        return glm::dot(car.body->velocity(), car.root->transform().forward());
    }
    // Runs until the car has the given forward speed (m/s) under the motor torque.
    void DriveUpTo(TestCar& car, float speed, float torque = 400.0f) {
        // Torque stays on until the speed is reached, then drops to zero so that the caller begins
        // its manoeuvre coasting. The frame limit turns a car that cannot get there into a failure
        // rather than an endless loop.
        car.SetMotor(torque);
        ASSERT_TRUE(engine.RunUntil([&] { return ForwardSpeed(car) >= speed; }, 2000));
        car.SetMotor(0.0f);
    }
};

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TEST_F(WheelTest, CarRestsOnFlatGroundWithoutCreepOrJitter) {
    TestCar car = MakeCar(scene(), {0, 0.5f, -30});
    // The car is placed 0.3 m above its resting height, so it drops first; these frames let the
    // suspension come to rest before the reference position is taken.
    engine.RunFrames(75);
    const Vector3 settled = car.root->transform().position();
    EXPECT_NEAR(settled.y, 0.2f, 0.03f) << "rests at the suspension's target position";
    float largestStep = 0.0f;
    Vector3 previous = settled;
    for (int i = 0; i < 150; ++i) {
        engine.RunFrames(1);
        const Vector3 now = car.root->transform().position();
        // Two motions are told apart: the largest move within one frame shows jitter, even if it
        // cancels out, while the distance from the settled position shows a slow creep that adds
        // up.
        largestStep = std::max(largestStep, glm::length(now - previous));
        previous = now;
        for (WheelCollider* wheel : car.wheels) ASSERT_TRUE(wheel->isGrounded());
    }
    EXPECT_LT(glm::length(previous - settled), 2e-3f) << "no creep";
    EXPECT_LT(largestStep, 2e-4f) << "no jitter";
    EXPECT_LT(std::abs(car.wheels[0]->rpm()), 1.0f);
    WheelHit hit;
    ASSERT_TRUE(car.wheels[2]->GetGroundHit(hit));
    // A quarter of the weight is 1200 * 9.81 / 4 = 2943 N; the margin of 60 N is about 2 percent.
    EXPECT_NEAR(hit.force, 1200.0f * 9.81f / 4.0f, 60.0f) << "each wheel carries a quarter";
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_LT(std::abs(hit.forwardSlip), 1e-3f);
    EXPECT_LT(std::abs(hit.sidewaysSlip), 1e-3f);
    EXPECT_EQ(hit.collider->gameObject().name, "Ground");
}

TEST_F(WheelTest, LockedCarWithATinyMotorTorqueStaysPut) {
    TestCar car = MakeCar(scene(), {0, 0.5f, -30});
    // The torque is far too small to move the car, yet the body must stay awake with it. The car
    // is therefore held by its wheels and not by sleep, which the check on IsSleeping below
    // confirms.
    car.SetMotor(0.0001f);
    car.SetBrake(std::numeric_limits<float>::max());
    engine.RunFrames(75);
    const Vector3 settled = car.root->transform().position();
    engine.RunFrames(250);
    EXPECT_FALSE(car.body->IsSleeping());
    EXPECT_LT(glm::length(car.root->transform().position() - settled), 2e-3f);
}

TEST_F(WheelTest, MotorTorqueDrivesAStraightLine) {
    TestCar car = MakeCar(scene(), {0, 0.5f, -40});
    engine.RunFrames(50);
    car.SetMotor(300.0f);
    engine.RunFrames(150);
    const Vector3 position = car.root->transform().position();
    // Constant 2 m/s² for 3 s covers about 9 m, so asking for 6 leaves room for settling and
    // losses.
    EXPECT_GT(position.z, -40.0f + 6.0f) << "about 2 m/s² for 3 s";
    EXPECT_LT(std::abs(position.x), 0.05f);
    // Pitch under acceleration is taken out by flattening the heading onto the ground plane,
    // leaving only yaw to compare.
    const Vector3 heading = math::ProjectOnPlane(car.root->transform().forward(), math::Up());
    EXPECT_LT(math::Angle(heading, math::Forward()), 0.1f) << "no yaw (the body may pitch)";
    // A wheel that rolls without slipping turns at speed / radius rad/s, converted here to turns
    // per minute: 7 m/s gives 20 rad/s, about 191 rpm. The 0.35 must match the radius set in
    // MakeCar.
    const float expectedRpm = ForwardSpeed(car) / 0.35f * 60.0f / 6.2831853f;
    EXPECT_NEAR(car.wheels[3]->rpm(), expectedRpm, expectedRpm * 0.05f) << "rolling, not spinning";
    WheelHit hit;
    ASSERT_TRUE(car.wheels[3]->GetGroundHit(hit));
    EXPECT_LE(hit.forwardSlip, 0.0f) << "accelerating slip is negative";
    // Driving slip is negative, so staying below the peak of the friction curve means staying
    // above minus its extremum.
    EXPECT_GT(hit.forwardSlip, -car.wheels[3]->forwardFriction.extremumSlip) << "within grip";
}

TEST_F(WheelTest, BrakeTorqueStopsTheCarAndHoldsIt) {
    TestCar car = MakeCar(scene(), {0, 0.5f, -40});
    engine.RunFrames(50);
    DriveUpTo(car, 10.0f);
    car.SetBrake(2000.0f);
    // The slip is sampled early, while the car is still moving; once it stands there is no braking
    // slip left to see.
    engine.RunFrames(5);
    WheelHit hit;
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
    EXPECT_GT(hit.forwardSlip, 0.0f) << "braking slip is positive";
    EXPECT_TRUE(engine.RunUntil([&] { return Speed(car) < 0.01f; }, 250)) << "stops within 5 s";
    const Vector3 stopped = car.root->transform().position();
    engine.RunFrames(100);
    EXPECT_LT(glm::length(car.root->transform().position() - stopped), 2e-3f);
    // Exact equality is intended: a wheel held by its brake does not turn at all, rather than
    // turning very slowly.
    EXPECT_EQ(car.wheels[0]->rpm(), 0.0f);
}

TEST_F(WheelTest, HardSteeringAtSpeedSkidsPastTheCurvesExtremum) {
    TestCar car = MakeCar(scene(), {0, 0.5f, -40});
    engine.RunFrames(50);
    DriveUpTo(car, 15.0f, 1000.0f);
    // The motor is already off at this point, so the skid comes from steering at speed and not
    // from wheelspin.
    car.SetSteer(35.0f);
    float largest = 0.0f;
    float previous = 0.0f;
    bool grew = false;
    for (int i = 0; i < 40; ++i) {
        engine.RunFrames(1);
        WheelHit hit;
        // A front wheel may lift for a frame in the turn. Such a frame has no slip to read and is
        // left out, keeping the previous value for the next comparison.
        if (!car.wheels[0]->GetGroundHit(hit)) continue;
        ASSERT_TRUE(std::isfinite(hit.sidewaysSlip));
        grew = grew || std::abs(hit.sidewaysSlip) > previous;
        previous = std::abs(hit.sidewaysSlip);
        largest = std::max(largest, previous);
    }
    EXPECT_TRUE(grew);
    // Slip beyond the extremum is past the point of most grip, which is what separates a skid from
    // a hard but gripping turn.
    EXPECT_GT(largest, car.wheels[0]->sidewaysFriction.extremumSlip);
    EXPECT_GT(std::abs(car.body->angularVelocity().y), 0.2f) << "the car turns";
}

TEST_F(WheelTest, AnyInputKeepsSlipsAndPosesFinite) {
    const float big = std::numeric_limits<float>::max();
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Input {
        float motor, brake, steer;
    };
    // The rows mix the largest floats, both infinities and NaN, singly and together, with one
    // large but ordinary torque. Opposed extremes, such as full motor against full brake, are
    // where overflow or infinity minus infinity could turn into NaN.
    const Input inputs[] = {{big, 0, 0},   {-big, 0, 30}, {inf, 0, 0},  {nan, nan, nan},
                            {big, big, 0}, {1e5f, 0, 45}, {0, -inf, 0}, {-inf, inf, -90}};
    for (const Input& input : inputs) {
        SCOPED_TRACE("motor " + std::to_string(input.motor) + " brake " + std::to_string(input.brake));
        TestCar car = MakeCar(scene(), {0, 0.5f, 0});
        // The wheels get time to reach the ground first, so that the input acts through tyre
        // contact and not only on wheels in the air.
        engine.RunFrames(30);
        for (WheelCollider* wheel : car.wheels) {
            wheel->motorTorque = input.motor;
            wheel->brakeTorque = input.brake;
            // Unlike SetSteer, this turns the rear wheels too.
            wheel->steerAngle = input.steer;
        }
        for (int i = 0; i < 100; ++i) {
            engine.RunFrames(1);
            for (WheelCollider* wheel : car.wheels) {
                WheelHit hit;
                // Losing the ground is allowed under these inputs, so slips and force are checked
                // only when there is a hit. Speed of rotation and pose must be finite either way.
                if (wheel->GetGroundHit(hit)) {
                    ASSERT_TRUE(std::isfinite(hit.forwardSlip) && std::isfinite(hit.sidewaysSlip));
                    ASSERT_TRUE(std::isfinite(hit.force));
                }
                ASSERT_TRUE(std::isfinite(wheel->rpm()));
                Vector3 position;
                Quaternion rotation;
                wheel->GetWorldPose(position, rotation);
                ASSERT_TRUE(Finite(position));
            }
            ASSERT_TRUE(Finite(car.root->transform().position()));
        }
        // Removed at once, since the next row builds its car in the same place and would otherwise
        // start inside this one.
        DestroyImmediate(car.root);
    }
}

TEST_F(WheelTest, AirborneWheelsLeaveTheHitUntouchedAndHangAtFullTravel) {
    TestCar car = MakeCar(scene(), {0, 30, 0});
    engine.RunFrames(2);
    WheelHit hit;
    // A marker value that no real contact would give, so the equality below proves that a failed
    // query does not write to the hit.
    hit.force = -123.0f;
    EXPECT_FALSE(car.wheels[0]->GetGroundHit(hit));
    EXPECT_EQ(hit.force, -123.0f);
    EXPECT_FALSE(car.wheels[0]->isGrounded());
    // No frame runs between setting the angle and reading the pose, so the pose must take the
    // current steering directly.
    car.wheels[0]->steerAngle = 30.0f;
    Vector3 position;
    Quaternion rotation;
    car.wheels[0]->GetWorldPose(position, rotation);
    const Transform& wheel = car.wheels[0]->transform();
    // With nothing to push it up, the wheel hangs a full 0.3 m of suspension travel below its
    // object, measured along the object's own up axis.
    EXPECT_NEAR(glm::length(position - (wheel.position() - wheel.up() * 0.3f)), 0.0f, 1e-4f);
    // The right axis is the wheel's axle, which rolling does not move, so its angle to the
    // object's right axis is the steering alone.
    const Vector3 rolling = rotation * math::Right();
    EXPECT_NEAR(math::Angle(rolling, wheel.right()), 30.0f, 0.5f) << "steered about the up axis";
    EXPECT_EQ(car.wheels[0]->attachedRigidbody(), car.body);
}

TEST_F(WheelTest, SprungMassesFollowTheCentreOfMass) {
    TestCar car = MakeCar(scene(), {0, 0.5f, -30});
    // Set before the first frame, so the car settles with this balance from the start.
    car.body->centerOfMass = {0.0f, 0.55f, 0.7f};
    engine.RunFrames(100);
    // Balanced about a centre 0.7 m ahead of the middle: front 0.7 m, rear 2.1 m away from it.
    EXPECT_NEAR(car.wheels[0]->sprungMass(), 450.0f, 0.5f);
    EXPECT_NEAR(car.wheels[3]->sprungMass(), 150.0f, 0.5f);
    WheelHit front, rear;
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(front));
    ASSERT_TRUE(car.wheels[3]->GetGroundHit(rear));
    // The contact forces must split as the masses do, 450 to 150.
    EXPECT_NEAR(front.force / rear.force, 3.0f, 0.1f);
    const Vector3 heading = car.root->transform().forward();
    // The front carries three times the load of the rear, yet the suspension must not let the nose
    // sink.
    EXPECT_LT(std::abs(heading.y), 0.01f) << "still level";
}

TEST_F(WheelTest, WheelHitsTheRampsAndFollowsTheirNormal) {
    TestCar car = MakeCar(scene(), {35, 2.5f, 20});
    engine.RunFrames(100);
    WheelHit hit;
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Ramp");
    // 5.71 degrees is the angle of a surface that rises 1 m in 10.
    EXPECT_NEAR(math::Angle(hit.normal, math::Up()), 5.71f, 0.2f);
}

// The wheels of one car share a search of the objects near it; each must still find its own.
TEST_F(WheelTest, EachWheelStandsOnWhatIsUnderIt) {
    // Long enough to lie under both left wheels, at z = -8.6 and z = -11.4.
    MakeBox(scene(), "Slab", {-0.8f, 0.1f, -10.0f}, {0.8f, 0.2f, 5.0f});
    // Centred under the rear right wheel. Its mass gives it a rigid body, so this wheel stands on
    // something movable while the left ones stand on a fixed box.
    MakeBox(scene(), "Crate", {0.8f, 0.15f, -11.4f}, {0.6f, 0.3f, 0.6f}, 50.0f);
    TestCar car = MakeCar(scene(), {0, 0.6f, -10});
    engine.RunFrames(120);
    // In the order of the car's wheels. The null entry is the front right wheel, which has neither
    // box beneath it and may report whatever else it stands on.
    const char* expected[] = {"Slab", nullptr, "Slab", "Crate"};
    for (std::size_t i = 0; i < car.wheels.size(); ++i) {
        WheelHit hit;
        ASSERT_TRUE(car.wheels[i]->GetGroundHit(hit)) << "wheel " << i;
        const std::string name = hit.collider->gameObject().name;
        if (expected[i])
            EXPECT_EQ(name, expected[i]) << "wheel " << i;
        else
            EXPECT_TRUE(name != "Slab" && name != "Crate") << "wheel " << i << " on " << name;
    }
}

}  // namespace
