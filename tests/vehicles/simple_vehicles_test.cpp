// The two simple one-finger cars.
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/wheel_collider.h"
#include "platform/ui/text_mesh_3d.h"
#include "vehicle_fixture.h"
#include "vehicles/simple_car_controller.h"
#include "vehicles/simplefied_wheel_vehicle.h"

using namespace platform;

namespace {

// Runs the two simple car controllers on a car assembled in code from a box, four wheel colliders
// and a label. The test adds the controller under test, wires the references it needs before the
// first frame, lets the car settle, and then presses, steers or lifts the finger. What it checks
// is the torque written to the wheels, the body's velocity and the turn per step.
class SimpleVehiclesTest : public vehicletest::VehicleTest {
protected:
    void SetUp() override {
        BuildArena({}, false);
        Finger();
    }

    // A 1000 kg box on four wheel colliders under a root at position, with a speed label.
    GameObject& Car(Vector3 position) {
        GameObject& root = scene().CreateGameObject("Root");
        root.transform().SetPosition(position);
        GameObject& car = scene().CreateGameObject("Car", &root.transform());
        car.AddComponent<RigidBody>().mass = 1000;
        GameObject& body = scene().CreateGameObject("Body", &car.transform());
        auto& box = body.AddComponent<BoxCollider>();
        box.size = {1.7f, 0.8f, 3.8f};
        // With this centre and height the underside is 0.05 below the car's origin, while the
        // wheels reach 0.15 below it (0.25 - 0.4), so the car stands on its wheels and not on its
        // box.
        box.center = {0, 0.35f, 0};
        for (Vector3 at : {Vector3(-0.9f, 0.25f, 1.3f), Vector3(0.9f, 0.25f, 1.3f),
                           Vector3(-0.9f, 0.25f, -1.3f), Vector3(0.9f, 0.25f, -1.3f)}) {
            GameObject& wheel = scene().CreateGameObject("Wheel", &car.transform());
            wheel.transform().SetLocalPosition(at);
            wheel.AddComponent<WheelCollider>().radius = 0.4f;
        }
        scene().CreateGameObject("Label", &car.transform()).AddComponent<TextMesh3D>();
        return car;
    }
};

TEST_F(SimpleVehiclesTest, ReleasingThePointerStopsTheSimpleCarDeadAndThePressReleasesTheBrakes) {
    GameObject& object = Car({0, 0.3f, 0});
    auto& car = object.AddComponent<SimpleCarController>();
    car._body = object.GetComponent<RigidBody>();
    std::vector<WheelCollider*> wheels;
    object.GetComponentsInChildren(wheels);
    // All four wheels are driven here, so motor and brake torque can be read from any of them; the
    // test uses the first.
    car._driveWheel.assign(wheels.begin(), wheels.end());
    car.SpeedText = object.GetComponentInChildren<TextMesh3D>();
    engine.RunFrames(10);
    EXPECT_TRUE(car.MovementEnabled);
    Hold();
    RunSeconds(2);
    // The car must be moving well before the release, or the stop checked below would prove
    // nothing.
    ASSERT_GT(glm::length(car._body->velocity()), 2.0f);
    EXPECT_FALSE(car.SpeedText->text.empty());
    Lift();
    engine.RunFrames(1);
    EXPECT_LT(glm::length(car._body->velocity()), 0.3f) << "stopped in the next physics step";
    EXPECT_EQ(car._driveWheel[0]->brakeTorque, car._brakeForce);
    Hold();
    // The press has to clear the brake torque as well as set the motor torque, since a wheel left
    // braked would hold the car against its own drive.
    engine.RunFrames(1);
    EXPECT_EQ(car._driveWheel[0]->brakeTorque, 0.0f);
    EXPECT_EQ(car._driveWheel[0]->motorTorque, car._movementSpeed);

    // The label shows the uncapped speed of the frame in which the cap applied.
    car.Topspeed = 10;
    // The factor converts metres per second to miles per hour: 20 mph is about 8.94 m/s, twice the
    // cap of 10.
    car._body->SetVelocity(Vector3(0, 0, 20 / 2.23693629f));
    // CapSpeed returns the speed it found, 20, and limits the body as a side effect, so the
    // velocity must be read after the call.
    EXPECT_NEAR(car.CapSpeed(), 20.0f, 1e-3f);
    EXPECT_NEAR(glm::length(car._body->velocity()) * 2.23693629f, 10.0f, 1e-3f);
}

TEST_F(SimpleVehiclesTest, TheSimplifiedVehicleTurnsADegreePerStepAtFullStickAndRollsBackWhenReleased) {
    GameObject& object = Car({0, 0.3f, 0});
    auto& vehicle = object.AddComponent<SimplefiedWheelVehicle>();
    vehicle.SpeedText = object.GetComponentInChildren<TextMesh3D>();
    vehicle.BreakForce = 2000;
    engine.RunFrames(20);
    const float yaw = object.transform().eulerAngles().y;
    Hold();
    Steer(1);
    // Steer's own step and these 10 frames make 11 steps, hence 11 degrees.
    engine.RunFrames(10);
    EXPECT_NEAR(math::DeltaAngle(yaw, object.transform().eulerAngles().y), 11.0f, 0.5f)
        << "one degree per step";
    Lift();
    RunSeconds(2);
    // The speed is signed: below zero means the car has not merely stopped but is rolling
    // backwards.
    EXPECT_LT(vehicle.speed, -0.1f) << "pushed backwards with the pointer released";
}

}  // namespace
