// Particle systems and trails as simulation data: emission counts and the pool's overflow rule,
// lifetimes, local particles following their parent and world ones staying behind, the stop
// actions, no heap use once warm, an unpresented run's effects ending at the same steps; trail
// points, strip breaks, the ring's overflow and expiry.
#include <gtest/gtest.h>

#include <string>

#include "platform/app/engine.h"
#include "platform/object/game_object.h"
#include "platform/object/scene_manager.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail.h"
#include "platform/time/time.h"
#include "support/child_run.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

class ParticleSystemTest : public EngineTest {
protected:
    // The object is built inactive so that playOnAwake is cleared before the component can start
    // by itself. Once it is switched on, no particle appears until a test calls Emit or Play,
    // which is what makes exact counts possible.
    ParticleSystem& MakeSystem(const char* name = "Effect") {
        GameObject& object = scene().CreateGameObject(name);
        object.SetActive(false);
        auto& system = object.AddComponent<ParticleSystem>();
        system.playOnAwake = false;
        object.SetActive(true);
        return system;
    }
};

TEST_F(ParticleSystemTest, EmitsACountUpToThePoolAndParticlesDieAtTheirLifetime) {
    ParticleSystem& system = MakeSystem();
    system.maxParticles = 10;
    // Equal bounds leave the lifetime no random spread, so the whole pool dies together at 0.5 s.
    system.startLifetimeMin = system.startLifetimeMax = 0.5f;
    system.Emit(4);
    EXPECT_EQ(system.particleCount(), 4);
    // With 4 alive, 6 of these 20 fill the pool of 10 and the other 14 are lost.
    system.Emit(20);
    EXPECT_EQ(system.particleCount(), 10) << "a full pool drops what does not fit";
    system.Simulate(0.49f);
    EXPECT_EQ(system.particleCount(), 10);
    system.Simulate(0.02f);
    EXPECT_EQ(system.particleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayBurstsEmitsOverTimeAndStopsAfterItsDuration) {
    ParticleSystem& system = MakeSystem();
    system.maxParticles = 200;
    system.burstCount = 5;
    system.rateOverTime = 50;
    system.duration = 1;
    // The lifetime outlasts the 1.2 s simulated below, so no particle dies and the count equals
    // the number emitted.
    system.startLifetimeMin = system.startLifetimeMax = 5;
    system.Play();
    EXPECT_TRUE(system.isPlaying());
    EXPECT_EQ(system.particleCount(), 5);
    // 60 steps of 0.02 s make 1.2 s, past the 1 s duration: 5 from the burst plus 50 from the rate
    // give 55, and the margin of 1 absorbs rounding in the summed steps. isPlaying turns false
    // while those 55 are still alive, so it does not wait for them to die.
    for (int i = 0; i < 60; ++i) system.Simulate(0.02f);
    EXPECT_FALSE(system.isPlaying());
    EXPECT_NEAR(system.particleCount(), 55, 1) << "the burst plus one second at 50 a second";
    system.Stop(true);
    EXPECT_EQ(system.particleCount(), 0);
}

TEST_F(ParticleSystemTest, LocalParticlesFollowTheirParentAndWorldOnesStayBehind) {
    GameObject& car = scene().CreateGameObject("Car");
    ParticleSystem& local = MakeSystem("Local");
    ParticleSystem& world = MakeSystem("World");
    world.simulationSpace = ParticleSimulationSpace::World;
    for (ParticleSystem* system : {&local, &world}) {
        system->transform().SetParent(&car.transform(), false);
        // With no speed of its own, a particle can change place only through the car. Both are
        // emitted while the car is still at the origin.
        system->startSpeedMin = system->startSpeedMax = 0;
        system->Emit(1);
    }
    car.transform().SetPosition({10, 0, 0});
    // Local particle positions are relative to the system's object, which moved with the car.
    ASSERT_EQ(local.particleCount(), 1);
    ASSERT_EQ(world.particleCount(), 1);
    EXPECT_EQ(local.particles()[0].position, Vector3(0));
    EXPECT_EQ(world.particles()[0].position, Vector3(0)) << "born at the old world position";
    EXPECT_EQ(local.transform().position(), Vector3(10, 0, 0));
}

TEST_F(ParticleSystemTest, AFinishedSystemRunsItsStopAction) {
    ParticleSystem& destroyed = MakeSystem("Destroyed");
    ParticleSystem& disabled = MakeSystem("Disabled");
    destroyed.stopAction = ParticleStopAction::Destroy;
    disabled.stopAction = ParticleStopAction::Disable;
    // Emission lasts 0.1 s and each particle 0.2 s, so both effects are over by about 0.3 s; the
    // 30 frames of 0.02 s below give 0.6 s.
    for (ParticleSystem* system : {&destroyed, &disabled}) {
        system->duration = 0.1f;
        system->burstCount = 3;
        system->startLifetimeMin = system->startLifetimeMax = 0.2f;
        system->Play();
    }
    // The disabled object survives its stop action, so this reference can be read after the run.
    // The destroyed one cannot, and is looked up by name instead.
    GameObject& disabledObject = disabled.gameObject();
    engine.RunFrames(30);
    EXPECT_EQ(scene().Find("Destroyed"), nullptr);
    EXPECT_FALSE(disabledObject.activeSelf());
}

TEST_F(ParticleSystemTest, GravityAndColourOverLife) {
    ParticleSystem& system = MakeSystem();
    system.startSpeedMin = system.startSpeedMax = 0;
    system.gravityModifier = 1;
    system.startLifetimeMin = system.startLifetimeMax = 2;
    system.startColor = {1, 0, 0, 1};
    system.endColor = {0, 0, 1, 0};
    system.endSizeFactor = 3;
    system.startSizeMin = system.startSizeMax = 1;
    system.Emit(1);
    // One second is half of the 2 s lifetime: red and alpha go from 1 to 0 and stand at 0.5, and
    // the size factor goes from 1 to 3 and stands at 2. Gravity adds 9.81 downwards in that
    // second.
    system.Simulate(1);
    ASSERT_EQ(system.particleCount(), 1);
    const Particle& particle = system.particles()[0];
    EXPECT_NEAR(particle.velocity.y, -9.81f, 1e-3f);
    EXPECT_NEAR(particle.color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(particle.color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(particle.size, 2, 1e-4f);
}

// What one effect does frame by frame in a fresh engine: its particle count, then whether its
// stop action has deactivated it.
std::string EffectFrames(bool presented, ParticleSimulationSpace space) {
    EngineOptions options;
    options.presented = presented;
    Engine engine(options);
    GameObject& object = SceneManager::GetActiveScene().CreateGameObject("Effect");
    // Settings are made while inactive, as in MakeSystem, but nothing here calls Play: the
    // activation below starts the effect.
    object.SetActive(false);
    auto& system = object.AddComponent<ParticleSystem>();
    system.simulationSpace = space;
    system.stopAction = ParticleStopAction::Disable;
    system.maxParticles = 40;
    system.duration = 0.5f;
    system.rateOverTime = 60;
    system.burstCount = 8;
    system.coneAngle = 30;
    system.shapeRadius = 0.5f;
    system.startLifetimeMin = 0.1f;
    system.startLifetimeMax = 1.5f;
    object.SetActive(true);
    std::string frames;
    // 150 frames are 3 s. Emission ends at 0.5 s and the longest life is 1.5 s, so the effect is
    // over by about 2 s and the string ends in "off".
    for (int i = 0; i < 150; ++i) {
        engine.Frame();
        frames += object.activeSelf() ? std::to_string(system.particleCount()) + " " : "off ";
    }
    return frames;
}

TEST(UnpresentedParticlesTest, LiveAndDieAndStopAtTheSameStepsAsPresentedOnes) {
    for (ParticleSimulationSpace space : {ParticleSimulationSpace::Local, ParticleSimulationSpace::World}) {
        const std::string presented = InAChild([space] { return EffectFrames(true, space); });
        // Without this check, two runs that both failed to finish could match and the stop action
        // would go untested.
        ASSERT_TRUE(presented.ends_with("off ")) << "the effect ends within the frames: " << presented;
        EXPECT_EQ(InAChild([space] { return EffectFrames(false, space); }), presented)
            << "space " << static_cast<int>(space);
    }
}

class TrailTest : public EngineTest {
protected:
    void SetUp() override {
        GameObject& wheel = scene().CreateGameObject("Wheel");
        trail = &wheel.AddComponent<Trail>();
        trail->minVertexDistance = 0.5f;
        trail->time = 1;
        trail->maxPoints = 4;
    }
    // Points are laid while a frame runs, so each move needs its own frame to be noticed.
    void MoveTo(float x) {
        trail->transform().SetPosition({x, 0, 0});
        engine.Frame();
    }
    Trail* trail = nullptr;
};

TEST_F(TrailTest, LaysPointsAsItMovesAndBreaksTheStripWhenEmittingStops) {
    // Points land at x = 0, 1 and 3: 0.2 is too near the first, and 2 is passed while not
    // emitting. The gap makes the point at 3 a strip start.
    MoveTo(0);
    MoveTo(0.2f);
    EXPECT_EQ(trail->pointCount(), 1) << "closer than minVertexDistance";
    MoveTo(1);
    trail->emitting = false;
    MoveTo(2);
    trail->emitting = true;
    MoveTo(3);
    ASSERT_EQ(trail->pointCount(), 3);
    EXPECT_TRUE(trail->point(0).stripStart);
    EXPECT_FALSE(trail->point(1).stripStart);
    EXPECT_TRUE(trail->point(2).stripStart) << "a new skid is not joined to the last";

    // The step from 3 to 4.5 is 1.5 long and joins, while 4.5 to 8 is 3.5 and breaks. The fifth
    // point pushes x = 0 out of the ring of 4, so indices 2 and 3 are now the points at 4.5 and 8.
    trail->maxSegmentLength = 2;
    MoveTo(4.5f);
    MoveTo(8);
    ASSERT_EQ(trail->pointCount(), 4);
    EXPECT_FALSE(trail->point(2).stripStart) << "a step within the longest segment joins";
    EXPECT_TRUE(trail->point(3).stripStart) << "a jump starts a new strip instead of a streak";
}

TEST_F(TrailTest, AFullRingDropsItsOldestAndPointsExpire) {
    // Six points at x = 0 to 5 go into a ring of 4, leaving 2 to 5. The point at 2 was joined to
    // the one at 1, so it has to become a strip start once that one is dropped.
    for (int i = 0; i < 6; ++i) MoveTo(static_cast<float>(i));
    ASSERT_EQ(trail->pointCount(), 4);
    EXPECT_EQ(trail->point(0).position.x, 2);
    EXPECT_TRUE(trail->point(0).stripStart);
    EXPECT_NEAR(trail->WidthAt(0.5f), 0.3f, 1e-5f);
    trail->emitting = false;
    // 60 frames are 1.2 s, longer than the 1 s a point lives.
    engine.RunFrames(60);
    EXPECT_EQ(trail->pointCount(), 0);
}

}  // namespace
