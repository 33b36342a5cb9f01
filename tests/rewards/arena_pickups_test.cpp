// The coin, key and score pick-ups of the shipped arenas lie where cars drive: on open ground a car's
// centre can reach from the player's start, not under the map, inside a wall or on a roof, and not
// on the start itself (a car resting there at load would take it before the level begins).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/collectible_item_trigger.h"
#include "core/level_controller.h"
#include "core/score_item_trigger.h"
#include "platform/nav/nav_mesh.h"
#include "platform/object/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/reflect/template.h"
#include "rewards/collectible_key_component.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

const char* const kArenas[] = {"levels/island_ring", "levels/stepped_plateau", "levels/city_block",
                               "levels/narrow_bridge", "levels/open_field"};

// The pick-up volumes sit this far above the ground they stand on.
constexpr float kPickupHeight = 1.0f;

class ArenaPickupsTest : public EngineTest {};

TEST_F(ArenaPickupsTest, EveryPickupStandsOnOpenGroundReachableFromTheStart) {
    for (const char* path : kArenas) {
        SCOPED_TRACE(path);
        GameObject* level = Instantiate(Template::Load(path).get());
        ASSERT_NE(level, nullptr);
        engine.RunFrames(1);
        std::vector<CollectibleItemTrigger*> coins;
        std::vector<CollectibleKeyComponent*> keys;
        std::vector<ScoreItemTrigger*> scores;
        level->GetComponentsInChildren(coins);
        level->GetComponentsInChildren(keys);
        level->GetComponentsInChildren(scores);
        EXPECT_FALSE(coins.empty());
        EXPECT_FALSE(keys.empty());
        std::vector<const Transform*> pickups;
        for (const auto* coin : coins) pickups.push_back(&coin->transform());
        for (const auto* key : keys) pickups.push_back(&key->transform());
        int ordinary = 0;
        int special = 0;
        for (const auto* score : scores) {
            pickups.push_back(&score->transform());
            ++(score->isSpecialAction ? special : ordinary);
        }
        EXPECT_GT(ordinary, 0);
        EXPECT_GT(special, 0);
        // The progress bar fills as the level's ordinary score is taken.
        auto* controller = level->GetComponent<LevelController>();
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->GetMaxProgressionPoints(), ordinary);

        const Vector3 start = level->transform().Find("PlayerSpawn")->position();
        NavMeshPath route;
        for (const Transform* pickup : pickups) {
            SCOPED_TRACE(pickup->parent()->gameObject().name);
            const Vector3 centre = pickup->position();
            EXPECT_GT(glm::length(Vector3(centre.x - start.x, 0, centre.z - start.z)), 6.0f);
            // Straight down from high above: the first solid surface is the pick-up's own ground.
            RaycastHit ground;
            ASSERT_TRUE(Physics::Raycast(centre + Vector3(0, 40, 0), Vector3(0, -1, 0), ground, 60.0f,
                                         Physics::AllLayers));
            EXPECT_NEAR(ground.point.y, centre.y - kPickupHeight, 0.5f)
                << "hit " << ground.collider->gameObject().name;
            NavMeshHit onMesh;
            if (!NavMesh::SamplePosition(ground.point, onMesh, 1.0f, NavMesh::AllAreas)) {
                ADD_FAILURE() << "off the nav mesh: too close to a wall or an edge";
                continue;
            }
            EXPECT_TRUE(NavMesh::CalculatePath(start, onMesh.position, NavMesh::AllAreas, route));
            EXPECT_EQ(route.status, NavMeshPathStatus::PathComplete);
        }
        DestroyImmediate(level);
    }
}

}  // namespace
