// Impulse volumes, tyre smoke and skid marks, brake lights and mudguards.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/physics/wheel_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail.h"
#include "platform/time/time.h"
#include "vehicle_fixture.h"
#include "vehicles/bot_car_impulse_data.h"
#include "vehicles/car_impulse_data.h"
#include "vehicles/vantor_brake_light.h"
#include "vehicles/vantor_mudguard.h"
#include "vehicles/vantor_wheel_effects.h"
#include "vehicles/vehicle_data.h"

using namespace platform;

namespace {

// The tests call the effect components directly (a kick, a slip, a gripped step, a brake input)
// and then read the resulting body, particle, mark or renderer state. Cars get a few frames to
// start up before anything is read from them.
class CarEffectsTest : public vehicletest::VehicleTest {
protected:
    void SetUp() override { BuildArena({}, false); }

    // A trigger volume whose forward points along +x, away from the cars (the test hands it the colliders).
    template <class Volume>
    Volume& Kicker() {
        GameObject& volume = scene().CreateGameObject("Kicker");
        // The yaw of 90 degrees turns forward from +z to +x, so a kick can be read from
        // velocity().x alone.
        volume.transform().SetPositionAndRotation({0, 50, 0}, math::Euler(0, 90, 0));
        auto& box = volume.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {4, 4, 4};
        return volume.AddComponent<Volume>();
    }
    // Takes the first box collider in the car's tree and dereferences it unchecked, so the car
    // must have one.
    static Collider& BodyCollider(Component& car) {
        return *car.gameObject().GetComponentInChildren<BoxCollider>();
    }
};

// Each volume is handed the same colliders and has to tell the cars apart itself. The crate has a
// rigid body as well, so it stays still only because it is not a car, not because it cannot move.
TEST_F(CarEffectsTest, ImpulseVolumesKickTheCarsTheyReactTo) {
    AICarController& bot = Bot("racer", {0, 0, 0});
    CarUserController& player = PlayerCar({10, 0.05f, 0});
    GameObject& crate = Box("Crate", {-10, 0.5f, 0}, {1, 1, 1}, "Default");
    crate.AddComponent<RigidBody>();
    engine.RunFrames(10);
    RigidBody& botBody = *bot.VantorController->body();
    RigidBody& playerBody = *player.body();
    struct Case {
        const char* name;
        bool bots;
        bool players;
        float expectedBot;
        float expectedPlayer;
    };
    // The last two numbers are the expected speeds along x; 0 stands for a car the volume must
    // ignore.
    for (const Case& c : {Case{"both", true, true, 300, 1000}, Case{"bots only", true, false, 300, 0},
                          Case{"player only", false, true, 0, 1000}}) {
        SCOPED_TRACE(c.name);
        auto& kicker = Kicker<BotCarImpulseData>();
        kicker.ReactOnOtherBots = c.bots;
        kicker.ReactOnPlayer = c.players;
        // Both cars start each case at rest, or the kick of the case before would be measured
        // again.
        botBody.SetVelocity(Vector3(0));
        playerBody.SetVelocity(Vector3(0));
        kicker.AddForceToCollider(BodyCollider(bot));
        kicker.AddForceToCollider(BodyCollider(player));
        kicker.AddForceToCollider(*crate.GetComponent<BoxCollider>());
        engine.RunFrames(1);
        // The tolerance is 5 percent plus 0.5: 15.5 around 300, 50.5 around 1000, and still 0.5
        // where nothing should happen and the percentage is zero.
        EXPECT_NEAR(botBody.velocity().x, c.expectedBot, 0.05f * c.expectedBot + 0.5f);
        EXPECT_NEAR(playerBody.velocity().x, c.expectedPlayer, 0.05f * c.expectedPlayer + 0.5f);
        EXPECT_LT(glm::length(crate.GetComponent<RigidBody>()->velocity()), 0.5f) << "neither kind of car";
        Destroy(&kicker.gameObject());
    }

    // This kind of volume is used with its defaults: it kicks the bot by its own Force and leaves
    // the player alone.
    auto& botsOnly = Kicker<CarImpulseData>();
    botBody.SetVelocity(Vector3(0));
    playerBody.SetVelocity(Vector3(0));
    botsOnly.AddForceToCollider(BodyCollider(bot));
    botsOnly.AddForceToCollider(BodyCollider(player));
    engine.RunFrames(1);
    EXPECT_NEAR(botBody.velocity().x, botsOnly.Force, 0.05f * botsOnly.Force);
    EXPECT_LT(std::abs(playerBody.velocity().x), 0.5f);
}

TEST_F(CarEffectsTest, ASlipPuffsSmokeEveryStepAndLeavesOneMarkThatGoesTenSecondsLater) {
    AICarController& bot = Bot("racer", {0, 0, 0});
    bot.VantorController->GetComponent<VantorAIControl>()->SetEnabled(false);  // the test reports the slip
    engine.RunFrames(5);
    VantorWheelEffects& wheel = *bot.VantorController->VehicleData->WheelEffects[2];
    ParticleSystem& smoke = *wheel.skidParticles;
    EXPECT_FALSE(smoke.isPlaying());
    for (int i = 0; i < 20; ++i) {
        // Counted afresh right before each puff, so particles that expire during the frames in
        // between do not upset the check.
        const int before = smoke.particleCount();
        wheel.EmitTyreSmoke();
        EXPECT_EQ(smoke.particleCount(), before + 1);
        engine.RunFrames(1);
    }
    // The smoke belongs at the foot of the wheel, one radius below its centre along the wheel's
    // own up. A frame has run since the last puff, hence the wide tolerance of 0.5.
    const float radius = wheel._wheelCollider->radius;
    EXPECT_LT(glm::distance(smoke.transform().position(),
                            wheel.transform().position() - wheel.transform().up() * radius),
              0.5f);
    ASSERT_TRUE(wheel.Skidding);
    // The raw pointer is kept because _skidTrail refers to another object once the second slip
    // begins.
    GameObject* mark = wheel._skidTrail.get();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->transform().parent(), &wheel.transform())
        << "one mark follows the wheel for the whole slip";
    EXPECT_NEAR(mark->transform().localPosition().y, -radius, 1e-5f);
    ASSERT_NE(mark->GetComponent<Trail>(), nullptr);

    // Ending the slip moves the mark from the wheel to the shared detached parent, so the wheel no
    // longer carries it along.
    wheel.EndSkidTrail();
    EXPECT_FALSE(wheel.Skidding);
    EXPECT_EQ(mark->transform().parent()->gameObject().name, VantorWheelEffects::DETACHED_PARENT_NAME);
    const Vector3 leftAt = mark->transform().position();
    wheel.EmitTyreSmoke();  // a second slip: a second mark
    GameObject* second = wheel._skidTrail.get();
    EXPECT_NE(second, mark);
    wheel.EndSkidTrail();
    // The two waits bracket the ten seconds: at 9.5 s the mark is still there, at 10.5 s it is
    // gone. No frame ran between the ends of the two slips, so the same window fits both marks.
    RunSeconds(9.5f);
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_EQ(mark->transform().position(), leftAt) << "a finished mark stays where it was drawn";
    RunSeconds(1);
    // The marks are read through raw pointers after their time is up, so the test depends on them
    // being switched off and not deleted.
    EXPECT_FALSE(mark->activeSelf());
    EXPECT_FALSE(second->activeSelf());
}

// A slip that flickers around the limit from step to step lays one continuous mark: the mark ends
// only once the wheel has gripped for the grace time.
TEST_F(CarEffectsTest, AFlickeringSlipLaysOneMark) {
    AICarController& bot = Bot("racer", {0, 0, 0});
    bot.VantorController->GetComponent<VantorAIControl>()->SetEnabled(false);
    engine.RunFrames(5);
    VantorWheelEffects& wheel = *bot.VantorController->VehicleData->WheelEffects[1];
    wheel.EmitTyreSmoke();
    GameObject* mark = wheel._skidTrail.get();
    ASSERT_NE(mark, nullptr);
    // Slips fall on steps 0, 3, 6 and so on up to 27, with two gripped steps after each. No frame
    // runs here, so the grace is used up by the calls to WheelGripped and not by the engine's
    // clock.
    for (int step = 0; step < 30; ++step) {
        if (step % 3 == 0)
            wheel.EmitTyreSmoke();
        else
            wheel.WheelGripped();
        EXPECT_EQ(wheel._skidTrail.get(), mark) << "step " << step;
    }
    // The loop ended on two gripped steps (28 and 29); this slip clears them, so the count below
    // starts from zero.
    wheel.EmitTyreSmoke();
    // The grace in whole fixed steps, rounded up: a grace of 0.25 s with steps of 0.02 s would
    // give 13, and after 12 gripped steps the wheel would still be skidding.
    const int steps = static_cast<int>(std::ceil(wheel.SkidGraceSeconds / platform::Time::fixedDeltaTime()));
    for (int step = 0; step < steps - 1; ++step) wheel.WheelGripped();
    EXPECT_TRUE(wheel.Skidding) << "still within the grace";
    // The first call completes the grace; the second leaves room for a sum of float steps that
    // falls a hair short of it.
    wheel.WheelGripped();
    wheel.WheelGripped();
    EXPECT_FALSE(wheel.Skidding);
    EXPECT_EQ(mark->transform().parent()->gameObject().name, VantorWheelEffects::DETACHED_PARENT_NAME);
}

TEST_F(CarEffectsTest, AWheelWithoutAColliderPutsItsEffectsOneUnitBelowItsCentre) {
    AICarController& bot = Bot("racer", {0, 0, 0});
    engine.RunFrames(2);
    // The bare wheel hangs inside the car's tree but has no wheel collider to give a radius, so
    // the distance of one unit has to come from the effects themselves.
    GameObject& hub = scene().CreateGameObject("Hub", &bot.VantorController->VehicleData->transform());
    GameObject& bare = scene().CreateGameObject("Bare", &hub.transform());
    bare.transform().SetLocalPosition({0, 1, 0});
    auto& effects = bare.AddComponent<VantorWheelEffects>();
    // Set before the first frame runs; the test never assigns skidParticles, yet expects it to be
    // filled in after that frame.
    effects.SkidTrailPrefab = TemplateRef("prefabs/car_bodies/effects/skid_mark");
    engine.RunFrames(1);
    ASSERT_TRUE(effects.skidParticles);
    effects.EmitTyreSmoke();
    // No frame runs between the puff and this check, so the position can be held to 1e-4.
    EXPECT_LT(glm::distance(effects.skidParticles->transform().position(),
                            bare.transform().position() - bare.transform().up()),
              1e-4f);
    EXPECT_NEAR(effects._skidTrail->transform().localPosition().y, -1.0f, 1e-5f);
}

TEST_F(CarEffectsTest, BrakeLightsShowTheBrakeAndMudguardsTurnWithTheWheels) {
    AICarController& bot = Bot("racer", {0, 0, 0});
    VantorController& car = *bot.VantorController;
    // With the driver component on, its own inputs would compete with the Move calls below.
    car.GetComponent<VantorAIControl>()->SetEnabled(false);
    engine.RunFrames(5);
    auto* light = car.gameObject().GetComponentInChildren<VantorBrakeLight>();
    auto* guard = car.gameObject().GetComponentInChildren<VantorMudguard>();
    ASSERT_NE(light, nullptr);
    ASSERT_NE(guard, nullptr);
    // Taken before any steering, since the mudguard's turn is measured from its rest pose.
    const Quaternion rest = guard->transform().localRotation();
    // Half steering to one side with the brake fully on; braking is passed as a negative third
    // argument.
    car.Move(0.5f, 0, -1, 0);
    engine.RunFrames(1);
    EXPECT_TRUE(light->GetComponent<MeshRenderer>()->enabled());
    // Half steering should turn the guard by half of m_MaximumSteerAngle about the up axis.
    // Comparing the forward directions checks that turn without comparing quaternions, whose signs
    // may differ for the same rotation.
    EXPECT_LT(
        math::Angle(guard->transform().localRotation() * math::Forward(),
                    rest * math::AngleAxis(0.5f * car.m_MaximumSteerAngle, math::Up()) * math::Forward()),
        0.01f);
    car.Move(0, 1, 0, 0);
    engine.RunFrames(1);
    EXPECT_FALSE(light->GetComponent<MeshRenderer>()->enabled());
    // The car is locked while the light is off, so a brake input that still got through would
    // switch it on and show up here.
    car.StopCarAndLockMovement();
    car.Move(0, 0, -1, 0);
    engine.RunFrames(1);
    EXPECT_FALSE(light->GetComponent<MeshRenderer>()->enabled()) << "a locked car keeps its last state";
}

}  // namespace
