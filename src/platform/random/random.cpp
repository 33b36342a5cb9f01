/*
 * Produces the run's pseudo-random numbers and a repeatable two-dimensional gradient noise. A
 * 64-bit seed is spread over four state words, one step function turns that state into raw 32-bit
 * values, and the bounded, unit and range draws are derived from those values. Two generators sit
 * in one engine-owned record, one behind the static draws and one for list ordering, and seeding
 * the run resets both. The noise uses neither of them: it depends on its coordinates and a fixed
 * table alone.
 */
#include "platform/random/random.h"

#include <algorithm>
#include <cmath>

#include "platform/run/engine_owned.h"

namespace platform {
namespace {

// The shift must stay within 1 to 31, because 0 would make the right shift 32 bits wide, which is
// undefined for a 32-bit value.
std::uint32_t RotateLeft(std::uint32_t value, int shift) {
    return (value << shift) | (value >> (32 - shift));
}

std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void RandomGenerator::Seed(std::uint64_t seed) {
    std::uint64_t mix = seed;
    // Each mixed 64-bit value fills two state words, low half first. The mixer maps different
    // inputs to different outputs, so the two values cannot both be 0; an all-zero state would
    // make NextUInt return 0 forever.
    for (int i = 0; i < 4; i += 2) {
        std::uint64_t value = SplitMix(mix);
        _state[i] = static_cast<std::uint32_t>(value);
        _state[i + 1] = static_cast<std::uint32_t>(value >> 32);
    }
}

std::uint32_t RandomGenerator::NextUInt() {
    std::uint32_t result = RotateLeft(_state[1] * 5, 7) * 9;
    // Taken before _state[1] changes. The order of the lines below matters too, since later ones
    // read words already updated.
    std::uint32_t t = _state[1] << 9;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = RotateLeft(_state[3], 11);
    return result;
}

std::uint32_t RandomGenerator::NextBelow(std::uint32_t bound) {
    if (bound == 0) return 0;
    // This is 2^32 mod bound, computed with unsigned wraparound. Rejecting values below it leaves
    // a multiple of bound, so each remainder is equally likely: for bound 10 the threshold is 6. A
    // rejected value costs one more step of the state.
    std::uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        std::uint32_t value = NextUInt();
        if (value >= threshold) return value % bound;
    }
}

float RandomGenerator::NextUnit() {
    constexpr std::uint32_t kSteps = (1u << 24) - 1;
    // The top 24 bits fit a float exactly, and dividing by 2^24 - 1 is what makes 1 reachable.
    return static_cast<float>(NextUInt() >> 8) / static_cast<float>(kSteps);
}

int RandomGenerator::Range(int min, int max) {
    // Equal bounds consume no draw, so the sequence does not move.
    if (min == max) return min;
    if (min < max) {
        // Subtracting in 64 bits avoids int overflow: -2000000000 to 2000000000 spans 4000000000,
        // which still fits the unsigned type.
        auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
        return static_cast<int>(static_cast<std::int64_t>(min) + NextBelow(span));
    }
    // Counts down from min: Range(5, 2) has span 3 and gives 5, 4 or 3.
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(min) - max);
    return static_cast<int>(static_cast<std::int64_t>(min) - NextBelow(span));
}

float RandomGenerator::Range(float min, float max) {
    return min + (max - min) * NextUnit();
}

namespace {

struct RunGenerators {
    RandomGenerator gameplay{1};
    RandomGenerator order{1};
};

RunGenerators& Generators() {
    return EngineOwned<RunGenerators>();
}

}  // namespace

RandomGenerator& Random::Generator() {
    return Generators().gameplay;
}

RandomGenerator& Random::OrderGenerator() {
    return Generators().order;
}

void Random::InitState(std::uint64_t seed) {
    Generators().gameplay.Seed(seed);
    Generators().order.Seed(seed);
}
int Random::Range(int min, int max) {
    return Generator().Range(min, max);
}
float Random::Range(float min, float max) {
    return Generator().Range(min, max);
}
float Random::value() {
    return Generator().NextUnit();
}

namespace {

constexpr unsigned char kPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

int Hash(int x, int y) {
    // Masking keeps the index inside the table for negative cells as well, and makes the noise
    // repeat every 256 cells along each axis.
    return kPermutation[(kPermutation[x & 255] + y) & 255];
}

float Fade(float t) {
    // Rises from 0 to 1 with zero slope at both ends, so neighbouring cells join without a crease.
    return t * t * t * (t * (t * 6 - 15) + 10);
}

float Gradient(int hash, float x, float y) {
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

float Mathf::PerlinNoise(float x, float y) {
    // Floor, unlike a plain cast, rounds negatives down: -0.25 lies in cell -1 at offset 0.75.
    float floorX = std::floor(x);
    float floorY = std::floor(y);
    int cellX = static_cast<int>(floorX);
    int cellY = static_cast<int>(floorY);
    float dx = x - floorX;
    float dy = y - floorY;
    float u = Fade(dx);
    float v = Fade(dy);
    // Each corner's gradient takes the offset measured from that corner, hence dx - 1 and dy - 1.
    // At whole coordinates the blend is 0 and the result 0.5.
    float bottom =
        Lerp(Gradient(Hash(cellX, cellY), dx, dy), Gradient(Hash(cellX + 1, cellY), dx - 1, dy), u);
    float top = Lerp(Gradient(Hash(cellX, cellY + 1), dx, dy - 1),
                     Gradient(Hash(cellX + 1, cellY + 1), dx - 1, dy - 1), u);
    // The raw value lies in [-1, 1]; map it into [0, 1].
    return std::clamp((Lerp(bottom, top, v) + 1.0f) * 0.5f, 0.0f, 1.0f);
}

}  // namespace platform
