// The particle controller: where each effect is placed and under what, the water level, the
// template's own rotation, empty slots, and the effect copies ending themselves (arena effects
// played again from a finished copy).
#include <memory>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/cohort_data.h"
#include "core/specific_configuration_profile.h"
#include "feedback/particle_controller.h"
#include "platform/camera/camera_impulse.h"
#include "platform/object/game_object.h"
#include "platform/reflect/json_codec.h"
#include "platform/reflect/template.h"
#include "platform/render/particle_system.h"
#include "platform/time/time.h"
#include "platform/ui/text_mesh_3d.h"
#include "services/ombrix_settings.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// Gives each test a fresh controller with empty effect slots and a separate parent transform to
// spawn under.
class ParticleControllerTest : public EngineTest {
protected:
    void SetUp() override {
        controller = &scene().CreateGameObject("ParticleController").AddComponent<ParticleController>();
        parent = &scene().CreateGameObject("Level").transform();
        // The offset tells world from local placement: an effect wrongly placed at local (3, 1, 4)
        // would end up at world (103, 1, 4).
        parent->SetPosition({100, 0, 0});
    }
    // Wraps JSON in an in-memory template, so a test can give an effect a chosen name, rotation or
    // component without an asset. The name matters, because the tests find the spawned copy by it.
    static TemplateRef Effect(nlohmann::json root) {
        return TemplateRef(std::make_shared<const Template>("test/effect", std::move(root)));
    }
    ParticleController* controller = nullptr;
    Transform* parent = nullptr;
};

TEST_F(ParticleControllerTest, ArenaEffectsArePlacedAtTheirPositionUnderTheParent) {
    controller->_explosionPref = TemplateRef("prefabs/effects/explosion");
    controller->_respawnPref = TemplateRef("prefabs/effects/respawn");
    controller->_explosionWaterPref = TemplateRef("prefabs/effects/water_explosion");
    // The splash is asked for at y = 5 but must appear at this height: (7, 5, 8) becomes (7, -2,
    // 8).
    controller->FloorY = -2;
    controller->SpawnExplosion({3, 1, 4}, parent);
    // Without a parent the copy goes to the scene root, so it is looked up through the scene
    // below.
    controller->SpawnRespawnFX({-5, 0, 2}, nullptr);
    controller->SpawnWaterExplosion({7, 5, 8}, parent);
    GameObject* explosion = parent->Find("explosion") ? &parent->Find("explosion")->gameObject() : nullptr;
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->transform().position(), Vector3(3, 1, 4));
    GameObject* splash =
        parent->Find("water_explosion") ? &parent->Find("water_explosion")->gameObject() : nullptr;
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->transform().position(), Vector3(7, -2, 8))
        << "on the water surface, same horizontal place";
    GameObject* respawn = scene().Find("respawn");
    ASSERT_NE(respawn, nullptr);
    EXPECT_EQ(respawn->transform().parent(), nullptr);
    // No frame has run since the spawn, so the particles and the camera impulse must come from the
    // spawn call itself.
    EXPECT_GT(explosion->GetComponent<ParticleSystem>()->particleCount(), 0);
    EXPECT_EQ(explosion->GetComponent<CameraImpulseSource>()->ActiveImpulseCount(Time::time()), 1)
        << "an explosion jolts the camera";
    // The copies end themselves once their particles are gone, and a finished copy plays the next
    // effect of its kind, as a new one would.
    engine.RunFrames(200);
    EXPECT_EQ(scene().Find("respawn"), nullptr);
    // The pointer is used again after the effect has ended, which works because a finished
    // explosion is switched off and kept, not destroyed.
    EXPECT_FALSE(explosion->activeSelf());
    controller->SpawnExplosion({-1, 2, 0}, parent);
    EXPECT_TRUE(explosion->activeInHierarchy());
    EXPECT_EQ(explosion->transform().position(), Vector3(-1, 2, 0));
    EXPECT_GT(explosion->GetComponent<ParticleSystem>()->particleCount(), 0);
    EXPECT_EQ(explosion->GetComponent<CameraImpulseSource>()->ActiveImpulseCount(Time::time()), 1);
    // The two children are the one explosion, played twice, and the water splash.
    EXPECT_EQ(parent->childCount(), 2) << "no new copy while a finished one is kept";
}

// The turn of 90 and the template's 30 would add up to 120 if the parent's rotation were applied;
// the effect must still face 30 in world space.
TEST_F(ParticleControllerTest, EffectsKeepTheTemplatesOwnRotationUnderATurnedParent) {
    parent->SetRotation(math::Euler(0, 90, 0));
    controller->_explosionPref = Effect({{"name", "tilted"}, {"rotation", {0, 30, 0}}});
    controller->SpawnExplosion({1, 2, 3}, parent);
    Transform* tilted = parent->Find("tilted");
    ASSERT_NE(tilted, nullptr);
    EXPECT_NEAR(tilted->eulerAngles().y, 30, 1e-3f);
}

// The slots are left at their defaults and Initialize is not called, so each call has to cope with
// an empty template reference.
TEST_F(ParticleControllerTest, EmptySlotsSpawnNothing) {
    controller->SpawnExplosion({0, 0, 0}, parent);
    controller->SpawnWaterExplosion({0, 0, 0}, parent);
    controller->SpawnRespawnFX({0, 0, 0}, parent);
    controller->PlayCoinsCollectedOnPlayer(true);
    controller->PlayKeysCollectedOnPlayer();
    controller->PlaySkinUnlocked();
    EXPECT_TRUE(parent->children().empty());
}

TEST_F(ParticleControllerTest, PickupBurstsFollowThePlayerAndTheScoreShowsItsValue) {
    GameObject& player = scene().CreateGameObject("Car");
    // The car is not handed to the controller; the "Player" tag is what marks it as the object to
    // follow.
    player.tag = "Player";
    ParticleConfig config;
    config.CoinsParticleBigPrefab = Effect({{"name", "big"}});
    config.CoinsParticleSmallPrefab = Effect({{"name", "small"}});
    config.KeysPrefab = Effect({{"name", "keys"}});
    // The triple braces matter: the inner pair makes an object, and the extra level makes a
    // one-element array, which is the form a template's component list has.
    config.SimpleCollectibleScore = Effect({{"name", "score"}, {"components", {{{"type", "TextMesh3D"}}}}});
    controller->Initialize(config);
    // The flag picks the slot: true plays the big burst and false the small one.
    controller->PlayCoinsCollectedOnPlayer(true);
    controller->PlayCoinsCollectedOnPlayer(false);
    controller->PlayKeysCollectedOnPlayer();
    EXPECT_NE(player.transform().Find("big"), nullptr);
    EXPECT_NE(player.transform().Find("small"), nullptr);
    EXPECT_NE(player.transform().Find("keys"), nullptr);
    GameObject& coin = scene().CreateGameObject("Coin");
    coin.transform().SetPosition({2, 1, 0});
    // Unlike the bursts, the score is looked up in the whole scene and must stand at the coin's
    // position, not at the player's.
    controller->PlayScoreIncrease(coin, 25);
    GameObject* score = scene().Find("score");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->transform().position(), Vector3(2, 1, 0));
    EXPECT_EQ(score->GetComponent<TextMesh3D>()->text, "+25");
}

// Every cohort ships a burst for coins, big coins, keys and unlocked skins; each plays at once
// where it is spawned and removes itself.
TEST_F(ParticleControllerTest, EveryCohortShipsPickupAndUnlockBurstsThatEndThemselves) {
    auto settings = LoadAsset<OmbrixSettings>("settings/ombrix_settings");
    ASSERT_TRUE(settings);
    ASSERT_FALSE(settings->Cohorts.empty());
    // One car serves all cohorts and slots, so every burst has to be gone before the next one is
    // spawned, or the child count of 1 below fails.
    GameObject& player = scene().CreateGameObject("Car");
    player.tag = "Player";
    for (const CohortData& cohort : settings->Cohorts) {
        SCOPED_TRACE(cohort.CohortName);
        ASSERT_TRUE(cohort.SpecificPreset);
        const ParticleConfig& config = cohort.SpecificPreset->ParticleConfig;
        for (const TemplateRef* slot : {&config.CoinsParticleSmallPrefab, &config.CoinsParticleBigPrefab,
                                        &config.KeysPrefab, &config.SkinUnlockedPrefab}) {
            ASSERT_FALSE(slot->empty());
            // Each of the four prefabs is put in the keys slot of an otherwise empty config. The
            // same play call can then test them all, and the car's only child is known to be the
            // burst under test.
            ParticleConfig only;
            only.KeysPrefab = *slot;
            controller->Initialize(only);
            controller->PlayKeysCollectedOnPlayer();
            ASSERT_EQ(player.transform().children().size(), 1u);
            GameObject& burst = player.transform().children().front()->gameObject();
            // The particle count is read after a single frame, so a burst with a start delay would
            // fail.
            engine.Frame();
            std::vector<ParticleSystem*> systems;
            // The systems are gathered from the whole subtree, because a burst may keep its
            // particle system on a child.
            burst.GetComponentsInChildren(systems);
            ASSERT_FALSE(systems.empty()) << burst.name;
            EXPECT_GT(systems.front()->particleCount(), 0) << burst.name << " bursts at once";
            engine.RunFrames(240);
            // The streamed text is evaluated only when the check fails, that is, while a child is
            // still left to be named.
            EXPECT_TRUE(player.transform().children().empty()) << burst.name << " ends itself";
        }
    }
}

}  // namespace
