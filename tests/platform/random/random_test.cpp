/*
 * Checks the random number sources and the list shuffler through properties that hold for any
 * correct generator, not through recorded values. The generator tests work on their own seeded
 * RandomGenerator objects, so their results repeat from run to run. The last test goes through the
 * static Random and ListShuffler calls instead, and starts an Engine first because its seed option
 * decides what they return.
 */
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "core/list_shuffler.h"
#include "platform/app/engine.h"
#include "platform/random/random.h"

using namespace platform;

TEST(RandomTest, RangeRules) {
    RandomGenerator generator(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int value = generator.Range(3, 6);
        ASSERT_GE(value, 3);
        ASSERT_LT(value, 6);
        seen.insert(value);
        // With integers the first argument can be drawn and the second cannot, whichever is
        // larger: (3, 6) gives 3 to 5, while (6, 3) gives 4 to 6. The float form below may return
        // both ends.
        int reversed = generator.Range(6, 3);
        ASSERT_GT(reversed, 3);
        ASSERT_LE(reversed, 6);
        float real = generator.Range(-1.0f, 1.0f);
        ASSERT_GE(real, -1.0f);
        ASSERT_LE(real, 1.0f);
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
    // An empty range returns its bound; a modulo by the zero span would be undefined.
    EXPECT_EQ(generator.Range(4, 4), 4);
    // The widest span overflows a naive max - min: its draws stay in [min, max) and reach both signs.
    bool negative = false, positive = false;
    for (int i = 0; i < 64; ++i) {
        // The lowest int is written as a subtraction because 2147483648 does not fit an int. The
        // span here is 4294967295, about twice the largest int.
        const int wide = generator.Range(-2147483647 - 1, 2147483647);
        ASSERT_LT(wide, 2147483647);
        negative |= wide < 0;
        positive |= wide > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, SameSeedSameSequenceAndUnitIncludesBothEnds) {
    RandomGenerator a(42), b(42);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.NextUInt(), b.NextUInt());
    // Each starts at the opposite end, so the first draw can replace both.
    float lowest = 1, highest = 0;
    RandomGenerator c(3);
    // About 20 of 200000 even draws should fall within 1e-4 of either end, enough for the two last
    // checks.
    for (int i = 0; i < 200000; ++i) {
        float value = c.NextUnit();
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 1.0f);
    EXPECT_LT(lowest, 1e-4f);
    EXPECT_GT(highest, 1 - 1e-4f);
}

TEST(RandomTest, PerlinNoiseIsInUnitRangeSmoothAndRepeatable) {
    for (float x = -20; x < 20; x += 0.37f) {
        for (float y = -20; y < 20; y += 0.41f) {
            float value = Mathf::PerlinNoise(x, y);
            ASSERT_GE(value, 0.0f);
            ASSERT_LE(value, 1.0f);
            ASSERT_EQ(value, Mathf::PerlinNoise(x, y));
            // A step of 0.001 may change the noise by less than 0.01, which rules out jumps at
            // cell borders.
            ASSERT_LT(std::abs(value - Mathf::PerlinNoise(x + 0.001f, y)), 0.01f);
        }
    }
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3, 4), 0.5f);  // lattice points have zero gradient
}

TEST(ListShufflerTest, KeepsElementsAndLeavesShortListsAlone) {
    std::vector<int> empty, one{7}, many{1, 2, 3, 4, 5, 6, 7, 8};
    ListShuffler::Shuffle(empty);
    ListShuffler::Shuffle(one);
    auto shuffled = many;
    ListShuffler::Shuffle(shuffled);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::vector<int>{7});
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), many.begin()));
    // Every element reaches the first place over many shuffles (k may equal n).
    std::set<int> firsts;
    // With 8 elements, a given one misses the first place in all 400 fair shuffles with a chance
    // of (7/8)^400, practically zero.
    for (int i = 0; i < 400; ++i) {
        auto copy = many;
        ListShuffler::Shuffle(copy);
        firsts.insert(copy.front());
    }
    EXPECT_EQ(firsts.size(), many.size());
}

// A run's shuffles follow its seed, and shuffling draws nothing from the gameplay stream.
TEST(ListShufflerTest, ShufflesFollowTheRunSeedAndLeaveTheGameplayDrawsAlone) {
    struct Run {
        std::vector<int> order{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        std::vector<int> draws;
    };
    // Each call builds its own engine and drops it on return, so the four runs go one after
    // another. Shuffles and draws alternate: a shuffle that took a number from the gameplay stream
    // would shift the draws after it, and they would differ from the unshuffled run.
    auto play = [](std::uint64_t seed, bool shuffle) {
        EngineOptions options;
        options.seed = seed;
        Engine engine{options};
        Run run;
        for (int i = 0; i < 4; ++i) {
            if (shuffle) ListShuffler::Shuffle(run.order);
            run.draws.push_back(Random::Range(0, 1000000));
        }
        return run;
    };
    Run first = play(3, true), again = play(3, true), unshuffled = play(3, false), other = play(4, true);
    EXPECT_EQ(first.order, again.order);
    EXPECT_NE(first.order, other.order);
    EXPECT_EQ(first.draws, unshuffled.draws);
}
