// Seedable randomness for the whole run. The running engine owns the run's generators and seeds
// them from its seed (InitState); `--seed` fixes it so a level replays exactly. Integer ranges
// exclude their upper bound, real ranges include both ends.
#pragma once

#include <cstdint>

namespace platform {

// A small, fast, portable generator (xoshiro128**), so a seed gives the same numbers everywhere.
class RandomGenerator {
public:
    explicit RandomGenerator(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint32_t NextUInt();
    // Uniform in [0, bound) without modulo bias; bound 0 gives 0.
    std::uint32_t NextBelow(std::uint32_t bound);
    // Uniform in [0, 1], both ends reachable.
    float NextUnit();
    // [min, max) for min < max; min when they are equal; (max, min] when max < min.
    int Range(int min, int max);
    // [min, max], either order.
    float Range(float min, float max);

private:
    std::uint32_t _state[4];
};

class Random {
public:
    // Seeds the gameplay draws and the list-order stream.
    static void InitState(std::uint64_t seed);
    static int Range(int min, int max);
    static float Range(float min, float max);
    static float value();
    static RandomGenerator& Generator();
    // The stream that reorders lists (the list shuffler): its own generator, so a shuffle never
    // shifts the gameplay draws. It starts from the run's seed as the gameplay stream does.
    static RandomGenerator& OrderGenerator();
};

class Mathf {
public:
    // Classic gradient noise, in [0, 1]; the same (x, y) always gives the same value.
    static float PerlinNoise(float x, float y);
};

}  // namespace platform
