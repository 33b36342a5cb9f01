/*
 * Keeps the one generator behind Shuffle, created from the clock on first use; Seed restarts it so
 * later draws can repeat.
 */
#include "core/list_shuffler.h"

#include <chrono>

platform::RandomGenerator& ListShuffler::Generator() {
    static platform::RandomGenerator generator(
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return generator;
}

void ListShuffler::Seed(std::uint64_t seed) {
    Generator().Seed(seed);
}
