// ListShuffler: shuffles any list in place with the run's list-order stream (seeded from the
// run's seed, so a seed replays the shuffles too). With n the count, while n > 1: draw k in
// [0, n), decrease n, swap the elements at k and n (k may equal n).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/random/random.h"

class ListShuffler {
public:
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        platform::RandomGenerator& generator = platform::Random::OrderGenerator();
        std::size_t n = list.size();
        while (n > 1) {
            std::size_t k = generator.NextBelow(static_cast<std::uint32_t>(n));
            --n;
            using std::swap;
            swap(list[k], list[n]);
        }
    }
};
