// Replays: the same seed and the same inputs give bit-identical body positions after 3000 steps.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "physics_scene.h"
#include "platform/app/engine.h"
#include "platform/object/scene_manager.h"
#include "platform/random/random.h"

using namespace platform;

namespace {

// Four cars driven by seeded random inputs, a stack of falling boxes and a zone trigger.
std::vector<Vector3> Simulate(std::uint64_t seed, int steps) {
    // The engine lives only inside this call, so every run begins with a new scene and a random
    // sequence started from its own seed.
    EngineOptions options;
    options.seed = seed;
    Engine engine(options);
    Scene& scene = SceneManager::GetActiveScene();
    physicstest::LoadArena();
    std::vector<physicstest::TestCar> cars;
    // The cars start at x = -12, -4, 4 and 12, inside the arena's clear lane.
    for (int i = 0; i < 4; ++i) cars.push_back(physicstest::MakeCar(scene, {-12.0f + 8.0f * i, 0.5f, -30}));
    std::vector<RigidBody*> bodies;
    for (const auto& car : cars) bodies.push_back(car.body);
    for (int i = 0; i < 10; ++i) {
        // Position and mass come from the seeded generator. The mass is at least 1, so MakeBox
        // always adds a body and the lookup below finds one.
        GameObject& box = physicstest::MakeBox(
            scene, "Box", {Random::Range(-15.0f, 15.0f), 3.0f + i, Random::Range(-5.0f, 5.0f)}, {1, 1, 1},
            Random::Range(1.0f, 50.0f));
        bodies.push_back(box.GetComponent<RigidBody>());
    }
    for (int step = 0; step < steps; ++step) {
        // New inputs are drawn at step 0 and every 50 steps after it, 60 times in a run of 3000.
        // Brakes go on in about one draw of five.
        if (step % 50 == 0) {
            for (auto& car : cars) {
                car.SetMotor(Random::Range(-200.0f, 600.0f));
                car.SetSteer(Random::Range(-30.0f, 30.0f));
                car.SetBrake(Random::value() < 0.2f ? 3000.0f : 0.0f);
            }
        }
        engine.Frame();
    }
    std::vector<Vector3> positions;
    // Copied out as values, because the bodies are gone once the engine is destroyed on return.
    for (RigidBody* body : bodies) positions.push_back(body->transform().position());
    return positions;
}

TEST(ReplayTest, SameSeedAndInputsGiveBitIdenticalPositions) {
    const std::vector<Vector3> first = Simulate(7, 3000);
    const std::vector<Vector3> second = Simulate(7, 3000);
    ASSERT_EQ(first.size(), second.size());
    // Compares the raw bytes, which is stricter than comparing floats: even 0.0 and -0.0 would
    // count as different.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Vector3)), 0);
    const std::vector<Vector3> other = Simulate(8, 3000);
    EXPECT_NE(std::memcmp(first.data(), other.data(), first.size() * sizeof(Vector3)), 0)
        << "the run depends on its seed";
}

}  // namespace
