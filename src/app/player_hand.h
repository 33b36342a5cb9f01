// PlayerHand: the autoplay's finger as a player profile makes it, between what PlayerDriver decides
// and what AutoplayDriver presses. It answers each decision ReactionDelay seconds late (the
// decisions wait in a fixed ring, so nothing is allocated per frame) and shakes the sideways drag by
// SteeringNoise, from its own generator seeded with the run's seed, so a profile's run replays and
// the game's own randomness is untouched. Without a profile it passes decisions through.
#pragma once

#include <array>
#include <cstdint>

#include "app/player_driver.h"
#include "lab/autoplay_profile.h"
#include "platform/random/random.h"

class PlayerHand {
public:
    void Configure(const AutoplayProfile& profile, std::uint64_t seed);
    // Forgets the decisions waiting (a new level, or the finger was lifted for a window).
    void Clear();
    FingerInput Answer(const FingerInput& decided, float deltaTime);

private:
    // Decisions of the last second at 50 steps a second, and a little more.
    static constexpr std::size_t kRing = 64;

    float _delay = 0;
    float _noise = 0;
    platform::RandomGenerator _random{1};
    std::array<FingerInput, kRing> _waiting{};
    std::size_t _newest = 0;
    std::size_t _count = 0;
};
