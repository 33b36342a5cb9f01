// Bot driving figures: one headless frame (one fixed step with the bots' planning, driving, wheel
// physics, wheel effects and contacts) of an open 400 x 400 arena with 32 and 128 bots of the
// shipped shell and car bodies, each driving to its own point of a zone 100 m away and then
// circling it, with the heap allocations per warm frame (target 0).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "platform/app/engine.h"
#include "platform/object/game_object.h"
#include "platform/object/layers.h"
#include "platform/object/scene_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/nav_mesh_surface.h"
#include "platform/random/random.h"
#include "platform/reflect/template.h"
#include "support/allocation_counter.h"
#include "vehicles/ai_car_controller.h"

namespace {

using namespace platform;

// 30 s of game time: the crowd has reached the zone and met its contacts (a car pair touching for
// the first time grows the physics pools), so the measured frames are warm.
constexpr int kWarmUpFrames = 1500;
constexpr float kSpacing = 9.0f;

struct BotArena {
    Engine engine;

    explicit BotArena(int bots) {
        Scene& scene = SceneManager::GetActiveScene();
        GameObject& ground = scene.CreateGameObject("Ground");
        ground.layer = LayerMask::NameToLayer("Map");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().size = {400, 1, 400};
        ground.AddComponent<NavMeshSurface>();
        engine.Frame();
        const char* bodies[] = {"sprinter", "bruiser", "racer", "buggy"};
        const auto shell = Template::Load("prefabs/bot_shell");
        int side = 1;
        while (side * side < bots) ++side;
        const Vector3 zone(0, 0, 100);
        for (int i = 0; i < bots; ++i) {
            const Vector3 place(
                (static_cast<float>(i % side) - 0.5f * static_cast<float>(side - 1)) * kSpacing, 0,
                -60 + static_cast<float>(i / side) * kSpacing);
            GameObject* object = Instantiate(shell.get(), place, Quaternion(1, 0, 0, 0));
            object->name = "bot_" + std::to_string(i);
            auto* bot = object->GetComponent<AICarController>();
            bot->Initialize(TemplateRef(std::string("prefabs/car_bodies/") + bodies[i % 4]), nullptr);
            const float angle = Random::Range(0.0f, 6.2831853f);
            bot->Run(zone + Vector3(std::cos(angle), 0, std::sin(angle)) * std::sqrt(Random::value()) * 30.0f,
                     false);
        }
        engine.RunFrames(kWarmUpFrames);
    }
};

void BM_BotFrame(benchmark::State& state) {
    BotArena arena(static_cast<int>(state.range(0)));
    std::size_t frames = 0;
    heap::allocations = 0;
    for (auto _ : state) {
        arena.engine.Frame();
        ++frames;
    }
    state.counters["heap_allocs_per_frame"] =
        static_cast<double>(heap::allocations.load()) / static_cast<double>(frames);
}
BENCHMARK(BM_BotFrame)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
