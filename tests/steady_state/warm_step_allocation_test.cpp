// Once a crowded round is warm, a frame (its fixed step with physics, wheels, bot driving, round
// logic, markers and particles) makes no heap allocation. Counted through the global operator new
// of this program (support/allocation_counter.h); bench_round's fixed-step benchmark can print where
// a frame allocates. Components that start late (hidden since the load) join the per-frame lists
// without growing them.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/common_game_config.h"
#include "core/game_manager.h"
#include "core/levels_preset.h"
#include "core/specific_configuration_profile.h"
#include "platform/app/engine.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/object/scene_manager.h"
#include "platform/reflect/json_codec.h"
#include "round/safe_zones_controller.h"
#include "services/ombrix_ab_test_manager.h"
#include "support/allocation_counter.h"
#include "vehicles/ai_car_controller.h"
#include "vehicles/vantor_controller.h"

namespace {

constexpr int kBots = 32;

// The shipped main scene on the open field, its spawn points replaced by rows of kBots and one
// zone cycle that outlasts the test, started.
class CrowdedRound : public ::testing::Test {
protected:
    CrowdedRound() {
        auto cohort = std::make_shared<CohortData>();
        cohort->CohortName = "control";
        cohort->MainPreset = platform::LoadAsset<CommonGameConfig>("config/main_control");
        cohort->SpecificPreset = platform::LoadAsset<SpecificConfigurationProfile>("config/specific_control");
        auto levels = std::make_shared<LevelsPreset>();
        levels->UseResourcesLoading = true;
        levels->Levels = {"levels/open_field"};
        cohort->LevelsPreset = levels;
        ActiveCohort() = cohort;
        platform::Debug::SetStderrEnabled(false);
        platform::SceneManager::LoadScene("main_scene");
        engine.RunFrames(10);
    }
    ~CrowdedRound() override {
        platform::Debug::SetStderrEnabled(true);
        ActiveCohort().reset();
    }

    SafeZonesController* Zones() const {
        GameManager* manager = GameManager::Instance();
        platform::GameObject* level = manager ? manager->CurrentLevelGO.get() : nullptr;
        return level ? level->GetComponentInChildren<SafeZonesController>() : nullptr;
    }

    platform::Transform& CarOf(int bot) const {
        return Zones()->Bots[static_cast<std::size_t>(bot)]->VantorController->transform();
    }

    void StartCrowd() {
        SafeZonesController* zones = Zones();
        ASSERT_NE(zones, nullptr);
        platform::GameObject& root = zones->gameObject();
        zones->SpawnPoints.clear();
        for (int i = 0; i < kBots; ++i) {
            platform::GameObject& point = root.scene().CreateGameObject("Spawn", &root.transform());
            point.transform().SetPosition({-60.0f + 8.0f * (i % 16), 0.6f, -40.0f + 8.0f * (i / 16)});
            zones->SpawnPoints.emplace_back(&point.transform());
        }
        zones->SafeZoneTimer = 1e6f;
        GameManager::Instance()->StartGame();
    }

    platform::Engine engine;
};

// Bots dropped into the water below the field splash and respawn with a flash: the effects'
// first plays in a round must not reach the heap either.
TEST_F(CrowdedRound, WarmFramesAllocateNothing) {
    StartCrowd();
    engine.RunFrames(1200);  // 20 s: the bots have reached the zone and every pool has grown
    std::vector<int> allocatingFrames;
    long long total = 0;
    for (int frame = 0; frame < 600; ++frame) {
        if (frame % 100 == 50) {
            platform::Transform& bot = CarOf(frame / 100);
            const platform::Vector3 place = bot.position();
            bot.SetPosition({place.x, -10.0f, place.z});
        }
        const long long before = heap::allocations.load();
        engine.Frame();
        const long long made = heap::allocations.load() - before;
        total += made;
        if (made > 0) allocatingFrames.push_back(frame);
    }
    EXPECT_EQ(Zones()->Bots.size(), static_cast<std::size_t>(kBots));
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_GT(CarOf(static_cast<int>(i)).position().y, -5.0f) << "bot " << i << " is back on land";
    EXPECT_EQ(total, 0) << allocatingFrames.size() << " of 600 warm frames allocated";
}

class EveryFrame final : public platform::Component {
public:
    void FixedUpdate() override {}
    void Update() override {}
    void LateUpdate() override {}
};

// Objects kept hidden since the load and shown mid-round (pooled effects) start then and join the
// per-frame lists: room for them was kept when they were made, so no frame grows a list.
TEST(SceneLists, ComponentsStartingLateJoinThePerFrameListsWithoutAllocating) {
    platform::Engine engine;
    platform::Scene& scene = platform::SceneManager::GetActiveScene();
    std::vector<platform::GameObject*> hidden;
    for (int i = 0; i < 300; ++i) {
        platform::GameObject& object = scene.CreateGameObject("Hidden");
        object.SetActive(false);
        object.AddComponent<EveryFrame>();
        hidden.push_back(&object);
    }
    engine.RunFrames(3);
    for (platform::GameObject* object : hidden) object->SetActive(true);
    const long long before = heap::allocations.load();
    engine.Frame();
    EXPECT_EQ(heap::allocations.load() - before, 0);
}

}  // namespace
