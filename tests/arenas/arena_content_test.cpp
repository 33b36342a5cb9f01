// The shipped arenas as content: each bakes a nav mesh that matches its stored file, and every zone,
// spawn point and reset point stands on ground that the player's start reaches by a complete path.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/log/debug.h"
#include "platform/nav/nav_mesh.h"
#include "platform/object/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/nav_mesh_surface.h"
#include "platform/physics/rigid_body.h"
#include "platform/reflect/template.h"
#include "round/destructible_data.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// Template paths that both tests walk; an arena missing from this list is checked by neither.
const char* const kArenas[] = {"levels/island_ring", "levels/stepped_plateau", "levels/city_block",
                               "levels/narrow_bridge", "levels/open_field"};

// Every object under `parent` whose name starts with `prefix`, depth first.
void Collect(const Transform& parent, const std::string& prefix, std::vector<const Transform*>& out) {
    // The parent itself is not tested, and a match is still searched for matches below it. Results
    // are appended without clearing `out`, so several prefixes can be gathered into one list.
    for (const Transform* child : parent.children()) {
        if (child->gameObject().name.rfind(prefix, 0) == 0) out.push_back(child);
        Collect(*child, prefix, out);
    }
}

// The share of a zone's disc (radius: its horizontal scale) that lies on the nav mesh.
float WalkableShare(const Transform& zone) {
    // Samples a 1 m grid over the square around the disc and skips the corners. A radius of 2
    // gives 25 grid points, of which 13 lie in the disc; 11 hits make 0.85 and pass the 0.8 asked
    // below, 10 make 0.77 and do not.
    const float radius = zone.localScale().x;
    const Vector3 centre = zone.position();
    int inside = 0;
    int total = 0;
    for (float x = -radius; x <= radius; x += 1.0f) {
        for (float z = -radius; z <= radius; z += 1.0f) {
            if (x * x + z * z > radius * radius) continue;
            ++total;
            NavMeshHit hit;
            // A point counts when the mesh lies within 1.5 m of it, so small height differences
            // and mesh edges do not lower the share.
            if (NavMesh::SamplePosition(centre + Vector3(x, 0, z), hit, 1.5f, NavMesh::AllAreas)) ++inside;
        }
    }
    // A negative radius yields no samples, and 0 then fails the caller's check instead of dividing
    // by zero.
    return total > 0 ? float(inside) / float(total) : 0.0f;
}

class ArenaContentTest : public EngineTest {};

TEST_F(ArenaContentTest, EachArenaLoadsItsCurrentNavFileAndReachesEveryPointItNames) {
    for (const char* path : kArenas) {
        SCOPED_TRACE(path);
        // Starts before the arena is created, so messages logged while it loads are counted as
        // well.
        LogCapture capture;
        GameObject* level = Instantiate(Template::Load(path).get());
        ASSERT_NE(level, nullptr);
        auto* surface = level->GetComponent<NavMeshSurface>();
        ASSERT_NE(surface, nullptr);
        std::string problem;
        // `problem` receives the reason for a mismatch and is printed with the failure.
        EXPECT_TRUE(surface->BakedFileIsCurrent(problem))
            << surface->bakedFile << " " << problem << ": run `vantor bake-nav`";
        engine.RunFrames(1);
        EXPECT_TRUE(surface->loadedFromFile());
        EXPECT_EQ(capture.Count(LogLevel::Warning, "NavMeshSurface"), 0u);
        EXPECT_EQ(capture.Count(LogLevel::Error, "nav mesh"), 0u);

        std::vector<const Transform*> points;
        Collect(level->transform(), "Zone_", points);
        Collect(level->transform(), "Spawn_", points);
        Collect(level->transform(), "ResetPoint", points);
        // "PlayerSpawn" does not begin with "Spawn_", so the start is not among its own targets.
        const Vector3 start = level->transform().Find("PlayerSpawn")->position();
        NavMeshPath route;
        for (const Transform* point : points) {
            SCOPED_TRACE(point->gameObject().name + " of " + point->parent()->gameObject().name);
            ASSERT_TRUE(NavMesh::CalculatePath(start, point->position(), NavMesh::AllAreas, route));
            // Finding a route is not enough: its status must say that it runs all the way to the
            // point.
            EXPECT_EQ(route.status, NavMeshPathStatus::PathComplete);
        }
        std::vector<const Transform*> zones;
        Collect(level->transform(), "Zone_", zones);
        for (const Transform* zone : zones) {
            SCOPED_TRACE(zone->gameObject().name + " of " + zone->parent()->gameObject().name);
            EXPECT_GE(WalkableShare(*zone), 0.8f) << "bots aim at random points of the zone's disc";
        }
        // The nav mesh queries name no level, so this arena has to go before the next one is
        // loaded and queried.
        DestroyImmediate(level);
    }
}

// The crates stand still until something drives into them, then fall apart.
TEST_F(ArenaContentTest, CratesWaitForACarAndThenFallApart) {
    int crates = 0;
    for (const char* path : kArenas) {
        SCOPED_TRACE(path);
        GameObject* level = Instantiate(Template::Load(path).get());
        ASSERT_NE(level, nullptr);
        std::vector<DestructibleData*> props;
        level->GetComponentsInChildren(props);
        // Idle frames let the crates settle; one that went off by itself in this time fails the
        // trigger check below.
        engine.RunFrames(120);
        for (DestructibleData* crate : props) {
            SCOPED_TRACE(crate->gameObject().name);
            ++crates;
            ASSERT_TRUE(crate->Trigger);
            // Crates of an arena are hit in turn in the same level, so this also fails if an
            // earlier car or its debris set off this one.
            EXPECT_TRUE(crate->Trigger->enabled()) << "set off at load";
            ASSERT_FALSE(crate->RBParts.empty());
            const Vector3 centre = crate->transform().position();
            std::vector<Vector3> before;
            for (const auto& part : crate->RBParts) {
                EXPECT_TRUE(part->isKinematic);
                // Stored in the order of `RBParts`, since the distances below pair the two lists
                // by index.
                before.push_back(part->transform().position());
            }
            // A car-sized body rolls in at 10 m/s.
            GameObject& car = scene().CreateGameObject("Car");
            // The box is 2 m wide along x, so its front starts 7 m from the crate's centre and
            // needs about 0.7 s at 10 m/s.
            car.transform().SetPosition(centre + Vector3(-8, 1, 0));
            car.AddComponent<BoxCollider>().size = {2, 1, 4};
            auto& body = car.AddComponent<RigidBody>();
            body.mass = 1200;
            body.SetVelocity({10, 0, 0});
            engine.RunFrames(90);
            EXPECT_FALSE(crate->Trigger->enabled());
            float moved = 0;
            for (std::size_t i = 0; i < crate->RBParts.size(); ++i) {
                // Kinematic parts ignore forces, so each must be released before it can fall.
                EXPECT_FALSE(crate->RBParts[i]->isKinematic);
                // Keeps the largest distance: one piece moving over 0.5 m is enough.
                moved = std::max(moved, glm::length(crate->RBParts[i]->transform().position() - before[i]));
            }
            EXPECT_GT(moved, 0.5f) << "the pieces scatter";
            // Removed so that it cannot roll on into the next crate.
            DestroyImmediate(&car);
        }
        DestroyImmediate(level);
    }
    // Without this the test would pass even if no arena held a crate.
    EXPECT_GT(crates, 0);
}

}  // namespace
