// The safe zone's colour through a cycle: calm, then amber from the warning stage and red from the
// critical one, blending over and pulsing without ever going past the stage colour's strength.
#include <algorithm>

#include <gtest/gtest.h>

#include "platform/object/game_object.h"
#include "platform/render/mesh_renderer.h"
#include "round/safe_zone_look.h"
#include "round/safe_zones_controller.h"
#include "support/engine_fixture.h"

namespace {

class ZoneLookTest : public EngineTest {
protected:
    void SetUp() override {
        controller = &scene().CreateGameObject("Referee").AddComponent<SafeZonesController>();
        // The look only reads the stage flags; the referee itself stays idle.
        controller->SetEnabled(false);
        platform::GameObject& wall = scene().CreateGameObject("Wall");
        renderer = &wall.AddComponent<platform::MeshRenderer>();
        renderer->material = platform::MaterialKind::Zone;
        look = &wall.AddComponent<SafeZoneLook>();
        engine.RunFrames(1);
    }
    SafeZonesController* controller = nullptr;
    platform::MeshRenderer* renderer = nullptr;
    SafeZoneLook* look = nullptr;
};

TEST_F(ZoneLookTest, TheColourFollowsTheStageAndItsPulseStaysUnderTheStageStrength) {
    struct Case {
        bool warning, critical;
        int stage;
        platform::Color SafeZoneLook::*color;
    };
    for (const Case& c :
         {Case{false, false, 0, &SafeZoneLook::CalmColor}, Case{true, false, 1, &SafeZoneLook::WarningColor},
          Case{true, true, 2, &SafeZoneLook::CriticalColor},
          Case{false, false, 0, &SafeZoneLook::CalmColor}}) {
        controller->_invokedWarningStageCountdown = c.warning;
        controller->_invokedCriticalStageCountdown = c.critical;
        EXPECT_EQ(look->Stage(), c.stage);
        const platform::Color target = look->*c.color;
        float lowest = 1, highest = 0;
        // Two seconds: the blend is over and every stage pulses at least once.
        for (int frame = 0; frame < 100; ++frame) {
            engine.RunFrames(1);
            if (frame < 50) continue;
            lowest = std::min(lowest, renderer->color.a);
            highest = std::max(highest, renderer->color.a);
        }
        EXPECT_NEAR(renderer->color.r, target.r, 0.01f) << "stage " << c.stage;
        EXPECT_NEAR(renderer->color.g, target.g, 0.01f) << "stage " << c.stage;
        EXPECT_LE(highest, target.a + 0.01f);
        EXPECT_GE(lowest, target.a * (1 - look->PulseDepth) - 0.01f);
        EXPECT_GT(highest - lowest, 0.1f * target.a) << "stage " << c.stage << " pulses";
    }
}

// A zone that has shrunk to about a car's size keeps only a low rim, so its wall never stands
// through the car inside it; a large zone keeps its whole wall.
TEST_F(ZoneLookTest, TheWallLowersAsTheZoneShrinksToACarsSize) {
    platform::GameObject& zone = scene().CreateGameObject("Zone");
    look->transform().SetParent(&zone.transform(), false);
    struct Case {
        float radius, lowest, highest;
    };
    for (const Case& c : {Case{20, 1, 1}, Case{6, 1, 1}, Case{3, 0.2f, 0.3f}, Case{1, 0.05f, 0.07f},
                          Case{0.2f, 0.05f, 0.07f}}) {
        zone.transform().SetLocalScale({c.radius, 6, c.radius});
        engine.RunFrames(1);
        const float height = look->transform().localScale().y;
        EXPECT_GE(height, c.lowest) << "radius " << c.radius;
        EXPECT_LE(height, c.highest) << "radius " << c.radius;
    }
}

}  // namespace
