// Speed cues follow the player's car: dust behind it once it is quick, streaks past it near its
// top speed, nothing while it crawls or when there is no player.
#include <gtest/gtest.h>

#include "platform/object/game_object.h"
#include "platform/physics/rigid_body.h"
#include "platform/reflect/template.h"
#include "platform/render/particle_system.h"
#include "round/safe_zones_controller.h"
#include "round/speed_cues.h"
#include "support/engine_fixture.h"
#include "vehicles/car_user_controller.h"

using namespace platform;

namespace {

// Puts a car, a disabled referee and the speed cues prefab into an empty scene, then changes the
// body's velocity and counts particles after ten frames. The cues learn of the car through the
// referee's _player, so the test takes the player away by clearing that pointer. SetUp runs one
// frame before it looks up the two particle systems.
class SpeedCuesTest : public EngineTest {
protected:
    void SetUp() override {
        zones = &scene().CreateGameObject("Referee").AddComponent<SafeZonesController>();
        zones->SetEnabled(false);
        GameObject& car = scene().CreateGameObject("Car");
        body = &car.AddComponent<RigidBody>();
        body->useGravity = false;
        CarUserController& player = car.AddComponent<CarUserController>();
        player.SetEnabled(false);
        zones->_player = &player;
        GameObject* made = Instantiate(TemplateRef("prefabs/dressing/speed_cues"));
        ASSERT_NE(made, nullptr);
        cues = made->GetComponent<SpeedCues>();
        ASSERT_NE(cues, nullptr);
        engine.RunFrames(1);
        // A child not named "Dust" is taken as the streaks, so a further child in the prefab could
        // replace the right one here.
        for (Transform* child : made->transform().children())
            (child->gameObject().name == "Dust" ? dust : lines) =
                child->gameObject().GetComponent<ParticleSystem>();
        ASSERT_TRUE(dust && lines);
    }
    SafeZonesController* zones = nullptr;
    RigidBody* body = nullptr;
    SpeedCues* cues = nullptr;
    ParticleSystem* dust = nullptr;
    ParticleSystem* lines = nullptr;
};

TEST_F(SpeedCuesTest, DustWhenQuickAndStreaksNearTopSpeed) {
    struct Case {
        float speed;
        bool dust, lines;
    };
    // Speeds come from the prefab's own thresholds, so retuning them keeps the cases valid: with
    // 10 and 20 they would be 0, 5, 15 and 24.
    for (const Case& c : {Case{0, false, false}, Case{0.5f * cues->DustSpeed, false, false},
                          Case{0.5f * (cues->DustSpeed + cues->LinesSpeed), true, false},
                          Case{1.2f * cues->LinesSpeed, true, true}}) {
        dust->Clear();
        lines->Clear();
        body->transform().SetPosition({0, 0, 0});
        body->SetVelocity({0, 0, c.speed});
        engine.RunFrames(10);
        EXPECT_EQ(dust->particleCount() > 0, c.dust) << "at " << c.speed << " m/s";
        EXPECT_EQ(lines->particleCount() > 0, c.lines) << "at " << c.speed << " m/s";
    }
    const Vector3 car = body->transform().position();
    EXPECT_LT(dust->transform().position().z, car.z) << "dust rises behind the car";
    EXPECT_GT(lines->transform().position().z, car.z) << "streaks start ahead of it";

    // The body is not stopped, so the missing player has to be what ends the dust. Clearing drops
    // particles left from the last case.
    zones->_player = nullptr;
    dust->Clear();
    engine.RunFrames(10);
    EXPECT_EQ(dust->particleCount(), 0) << "no player, no cues";
}

}  // namespace
