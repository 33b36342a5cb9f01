// The bot car's physics: attaching a body and its handling, drive types, reversing and braking,
// the speed cap, traction control, locking, and the steering assist.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/log/debug.h"
#include "platform/physics/wheel_collider.h"
#include "vehicle_fixture.h"
#include "vehicles/vehicle_data.h"

using namespace platform;

namespace {

// Fixture for the bot car's physics. Car yields a settled bot that gets no input of its own, and
// the tests feed it through Move, either once, to read the wheel values it writes, or step after
// step through Drive. Wheels 0 and 1 are the front pair, 2 and 3 the rear pair.
class VantorControllerTest : public vehicletest::VehicleTest {
protected:
    void SetUp() override { BuildArena({}, false); }

    // A bot whose driver is switched off, so the test calls Move itself.
    VantorController& Car(const std::string& body = "racer", Vector3 position = {0, 0, 0}) {
        AICarController& bot = Bot(body, position);
        // Left enabled, the driver component could feed its own input between the test's calls and
        // overwrite the values under test.
        bot.VantorController->GetComponent<VantorAIControl>()->SetEnabled(false);
        engine.RunFrames(25);
        return *bot.VantorController;
    }
    static WheelCollider& Wheel(VantorController& car, int index) {
        return *car.VehicleData->WheelColliders[static_cast<std::size_t>(index)];
    }
    // Runs steps, calling Move before each one.
    void Drive(VantorController& car, int steps, float steering, float accel, float footbrake,
               float handbrake = 0) {
        // Move comes before the frame, so the physics step already runs on the new torques. After
        // the loop the wheels still hold what the last Move wrote.
        for (int i = 0; i < steps; ++i) {
            car.Move(steering, accel, footbrake, handbrake);
            engine.RunFrames(1);
        }
    }
};

TEST_F(VantorControllerTest, InitializeAttachesTheBodyAndTakesItsHandling) {
    VantorController& car = Car("bruiser");
    ASSERT_TRUE(car.VehicleData);
    EXPECT_EQ(car.m_CarDriveType, VantorDriveType::FourWheelDrive);
    EXPECT_EQ(car.body()->mass, 1700.0f);
    EXPECT_EQ(car.m_MaxHandbrakeTorque, std::numeric_limits<float>::max());
    // The starting torque is the full torque less the traction control share: a setting of 0 would
    // start at full torque, a setting of 1 at none.
    EXPECT_NEAR(car.m_CurrentTorque, car.m_FullTorqueOverAllWheels * (1 - car.m_TractionControl), 1e-3f);
    EXPECT_EQ(car.body()->centerOfMass, car.m_CentreOfMassOffset);
    EXPECT_EQ(Wheel(car, 0).attachedRigidbody(), car.body());
}

TEST_F(VantorControllerTest, ABodyWithoutVehicleDataIsRefusedWithItsName) {
    AICarController& bot = Bot("racer", {0, 0, 0});
    VantorController& car = *bot.VantorController;
    LogCapture log;
    // The shell template is passed where a car body belongs. The refusal is a null result plus one
    // error naming the template, so a wrong path can be found from the log.
    EXPECT_EQ(car.Initialize(TemplateRef("prefabs/bot_shell"), &bot), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "'prefabs/bot_shell' has no VehicleData"), 1u);
}

TEST_F(VantorControllerTest, MoveBeforeABodyIsAttachedDoesNothing) {
    // Instantiated directly instead of through Bot, which would call Initialize and attach a body.
    GameObject* shell = Instantiate(Template::Load("prefabs/bot_shell").get());
    auto& car = *shell->GetComponentInChildren<VantorController>();
    car.Move(1, 1, 0, 0);
    // An accel of 1 was passed in, so a zero here shows that Move returned before storing its
    // input.
    EXPECT_EQ(car.AccelInput, 0.0f);
    EXPECT_EQ(car.m_SteerAngle, 0.0f);
}

TEST_F(VantorControllerTest, EachDriveTypeTorquesItsOwnWheels) {
    struct Case {
        VantorDriveType type;
        // Fraction of the total torque for each wheel, front pair first. Each row adds up to 1.
        float share[4];
    };
    const Case cases[] = {{VantorDriveType::FrontWheelDrive, {0.5f, 0.5f, 0, 0}},
                          {VantorDriveType::RearWheelDrive, {0, 0, 0.5f, 0.5f}},
                          {VantorDriveType::FourWheelDrive, {0.25f, 0.25f, 0.25f, 0.25f}}};
    VantorController& car = Car();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // One car serves all the cases. Clearing the motors keeps torque from the case before out
        // of this one's readings.
        for (int i = 0; i < 4; ++i) Wheel(car, i).motorTorque = 0;
        car.m_CarDriveType = c.type;
        // Read before the call, because Move also runs traction control, which can change
        // m_CurrentTorque. At half throttle a rear-driven car then gets 0.5 x 0.5 = a quarter of
        // it on each rear wheel.
        const float torque = car.m_CurrentTorque;
        car.Move(0, 0.5f, 0, 0);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(Wheel(car, i).motorTorque, 0.5f * torque * c.share[i], 1e-3f) << i;
    }
}

// A reverse writes every wheel; the next drive step must take the reverse torque off the undriven
// pair too, or it pulls against the driven wheels from then on.
TEST_F(VantorControllerTest, AfterAReverseFullThrottleDrivesOnlyTheDrivenWheels) {
    struct Case {
        const char* body;
        VantorDriveType type;
        bool driven[4];
    };
    const Case cases[] = {{"sprinter", VantorDriveType::FrontWheelDrive, {true, true, false, false}},
                          {"racer", VantorDriveType::RearWheelDrive, {false, false, true, true}},
                          {"bruiser", VantorDriveType::FourWheelDrive, {true, true, true, true}}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // The cars stay in the scene, so they are set 20 units apart (x = 20, 40, 60) to keep
        // clear of each other.
        VantorController& car = Car(c.body, {x += 20, 0, 0});
        ASSERT_EQ(car.m_CarDriveType, c.type);
        // One second of reverse, which leaves negative torque on all four wheels, then five
        // seconds of full throttle.
        Drive(car, 50, 0, 0, -1);
        Drive(car, 250, 0, 1, 0);
        for (int i = 0; i < 4; ++i) {
            // The undriven wheels must read exactly zero: a leftover from the reverse would be
            // negative and hold the car back.
            if (c.driven[i])
                EXPECT_GT(Wheel(car, i).motorTorque, 0.0f) << i;
            else
                EXPECT_EQ(Wheel(car, i).motorTorque, 0.0f) << i;
        }
        EXPECT_GT(glm::dot(car.body()->velocity(), car.transform().forward()) * MPH_FACTOR, 25.0f)
            << "it drives off forwards at speed";
    }
}

TEST_F(VantorControllerTest, TheFootBrakeReversesAtAStandstillAndBrakesWhenMovingForwards) {
    VantorController& car = Car();
    // No frame runs between this call and the checks, so they see just what Move wrote. At a
    // standstill the foot brake means reverse: negative motor torque and no braking. The input of
    // -1 is kept as a positive BrakeInput.
    car.Move(0, 0, -1, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Wheel(car, i).motorTorque, -car.m_ReverseTorque);
        EXPECT_EQ(Wheel(car, i).brakeTorque, 0.0f);
    }
    EXPECT_EQ(car.BrakeInput, 1.0f);
    Drive(car, 50, 0, -1, -1);
    EXPECT_LT(glm::dot(car.body()->velocity(), car.transform().forward()), -1.0f) << "it backs up";

    VantorController& forwards = Car("racer", {10, 0, 0});
    Drive(forwards, 150, 0, 1, 0);
    // The same input brakes instead of reversing only when the car is already rolling forwards, so
    // the test stops here if it is not.
    ASSERT_GT(forwards.CurrentSpeed(), 5.0f);
    forwards.Move(0, 0, -0.5f, 0);
    // The brake torque is in proportion to the pedal: an input of -0.5 gives half of m_BrakeTorque
    // on every wheel.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Wheel(forwards, i).brakeTorque, 0.5f * forwards.m_BrakeTorque);
}

TEST_F(VantorControllerTest, ABrakeAppliedWhileMovingIsReleasedOnceAKnockHasStoppedTheCar) {
    VantorController& car = Car();
    Drive(car, 150, 0, 1, 0);
    ASSERT_GT(car.CurrentSpeed(), 5.0f);
    car.Move(0, 0, -0.6f, 0);
    ASSERT_EQ(Wheel(car, 0).brakeTorque, 0.6f * car.m_BrakeTorque);
    // The speed is gone without a Move in between, so the wheels still carry the brake torque of
    // the last call. The next Move, with throttle and no foot brake, has to take it off although
    // the car no longer moves.
    car.body()->SetVelocity(Vector3(0));  // stopped dead by a wall
    engine.RunFrames(1);
    car.Move(0, 1, 0, 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Wheel(car, i).brakeTorque, 0.0f);
    Drive(car, 100, 0, 1, 0);
    EXPECT_GT(car.CurrentSpeed(), 5.0f) << "it drives off again";
}

TEST_F(VantorControllerTest, TheSpeedCapKeepsTheDirection) {
    struct Case {
        SpeedType unit;
        float expected;
    };
    // The cap of 200 is in the car's own unit while the body's velocity is in metres per second:
    // 200 mph is about 89.4 m/s and 200 km/h about 55.6 m/s. The start speed of 100 m/s is above
    // both.
    for (const Case& c : {Case{SpeedType::MPH, 200 / 2.23693629f}, Case{SpeedType::KPH, 200 / 3.6f}}) {
        VantorController& car = Car();
        car.m_Topspeed = 200;
        car.m_SpeedType = c.unit;
        const Vector3 direction = glm::normalize(Vector3(3, 0, 4));
        car.body()->SetVelocity(direction * 100.0f);
        car.Move(0, 0, 0, 0);
        EXPECT_NEAR(glm::length(car.body()->velocity()), c.expected, 0.01f);
        EXPECT_NEAR(glm::dot(glm::normalize(car.body()->velocity()), direction), 1.0f, 1e-4f);
        // The controller sits below the shell's root, so the parent is destroyed to take the whole
        // bot away before the next case spawns at the same place.
        Destroy(&car.transform().parent()->gameObject());
        engine.RunFrames(1);
    }
}

TEST_F(VantorControllerTest, TractionControlCutsTorquePerSpinningWheelAndRestoresItPerGrippingWheel) {
    VantorController& car = Car("racer");  // rear-wheel drive
    car.m_TractionControl = 2;
    car.m_FullTorqueOverAllWheels = 30000;  // enough to spin the rear wheels from a standstill
    car.m_CurrentTorque = 30000;
    Drive(car, 5, 0, 1, 0);
    WheelHit hit;
    ASSERT_TRUE(Wheel(car, 2).GetGroundHit(hit));
    // A wheel that spins faster than it rolls has a negative forward slip, hence the minus sign.
    ASSERT_GE(-hit.forwardSlip, car.m_SlipLimit) << "the rear wheels spin";
    const float before = car.m_CurrentTorque;
    car.Move(0, 1, 0, 0);
    // Each slipping driven wheel takes off 10 x m_TractionControl. With 2 that is 20 per wheel, so
    // 40 for one call.
    EXPECT_NEAR(car.m_CurrentTorque, before - 2 * 10 * car.m_TractionControl, 1e-2f)
        << "two slipping driven wheels";

    // A negative torque is raised by the first slipping wheel instead of lowered, then lowered by the
    // second: it never sinks below where it was.
    car.m_CurrentTorque = -1;
    // In numbers: the first wheel finds -1 and adds 20, giving 19. The second finds 19, which is
    // not negative, and takes 20 off, giving -1 again.
    car.Move(0, 1, 0, 0);
    EXPECT_NEAR(car.m_CurrentTorque, -1, 1e-3f);

    VantorController& gripping = Car("racer", {10, 0, 0});
    gripping.m_FullTorqueOverAllWheels = 1000;
    // 50 below the full torque. The first call must stay under the cap and five calls together
    // must reach it, so with a gain of 20 x m_TractionControl per call the test needs a setting
    // between 0.5 and 2.5 from the body.
    gripping.m_CurrentTorque = 950;
    // Traction control runs without any throttle too, so a standing car with grip wins its torque
    // back.
    gripping.Move(0, 0, 0, 0);
    EXPECT_NEAR(gripping.m_CurrentTorque, 950 + 2 * 10 * gripping.m_TractionControl, 1e-3f);
    for (int i = 0; i < 4; ++i) gripping.Move(0, 0, 0, 0);
    EXPECT_EQ(gripping.m_CurrentTorque, 1000.0f) << "never above the full torque";
}

TEST_F(VantorControllerTest, ALockedCarIgnoresMoveAndHoldsItsBrakesUntilUnlocked) {
    VantorController& car = Car();
    // A partial steer, so that the full steer sent after the lock would show up as a different
    // angle.
    Drive(car, 100, 0.3f, 1, 0);
    car.StopCarAndLockMovement();
    EXPECT_EQ(glm::length(car.body()->velocity()), 0.0f);
    Transform& mesh = *car.VehicleData->WheelMeshes[0];
    const Vector3 meshAt = mesh.localPosition();
    Drive(car, 50, 1, 1, 0);
    EXPECT_EQ(car.m_SteerAngle, 0.3f * car.m_MaximumSteerAngle) << "Move is ignored";
    EXPECT_EQ(mesh.localPosition(), meshAt) << "the wheel meshes stop following";
    // The drive above called Move 50 times with full throttle. One call getting through would have
    // rewritten these torques.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Wheel(car, i).brakeTorque, std::numeric_limits<float>::max());
        EXPECT_EQ(Wheel(car, i).motorTorque, 0.0001f);
    }
    EXPECT_LT(car.CurrentSpeed(), 0.5f);
    car.UnlockMovement();
    // Read before any Move or frame, so the release is the work of UnlockMovement itself.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Wheel(car, i).brakeTorque, 0.0f);
    Drive(car, 100, 0, 1, 0);
    EXPECT_GT(car.CurrentSpeed(), 10.0f);
}

TEST_F(VantorControllerTest, TheSteeringAssistTurnsTheVelocityWithTheBodyOnlyWithAllWheelsDown) {
    VantorController& car = Car();
    Drive(car, 150, 0, 1, 0);
    car.m_SteerHelper = 1;
    // The assist compares the present yaw with this record and turns the velocity by the
    // difference. At full strength (1) the whole 5 degrees carry over, and the record is then
    // brought up to date.
    car.m_OldRotation =
        car.transform().eulerAngles().y - 5;  // as if the body had turned 5° since the last step
    const Vector3 before = car.body()->velocity();
    car.Move(0, 0, 0, 0);
    EXPECT_NEAR(math::SignedAngle(before, car.body()->velocity(), math::Up()), 5.0f, 0.05f);
    EXPECT_NEAR(car.m_OldRotation, car.transform().eulerAngles().y, 1e-4f);

    // With one wheel off the ground the assist and its yaw record both wait.
    car.transform().SetPosition(car.transform().position() + Vector3(0, 0, 0));
    Box("Step", car.transform().TransformPoint({-0.9f, -0.25f, 1.3f}), {0.01f, 0.01f, 0.01f}, "Default");
    // An arbitrary marker: if the assist ran, it would be replaced by the car's real yaw.
    car.m_OldRotation = 42;
    // Without suspension travel and with a tiny radius the wheel cannot reach the ground, while
    // the other three still carry the car. The frame that follows is needed for the wheel to
    // notice.
    Wheel(car, 0).suspensionDistance = 0;
    Wheel(car, 0).radius = 0.01f;
    engine.RunFrames(1);
    ASSERT_FALSE(Wheel(car, 0).isGrounded());
    const Vector3 airborne = car.body()->velocity();
    car.Move(0, 0, 0, 0);
    EXPECT_EQ(car.m_OldRotation, 42.0f);
    EXPECT_NEAR(math::Angle(airborne, car.body()->velocity()), 0.0f, 1e-3f);
}

}  // namespace
