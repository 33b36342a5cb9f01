#include "app/player_hand.h"

#include <algorithm>
#include <cmath>

void PlayerHand::Configure(const AutoplayProfile& profile, std::uint64_t seed) {
    _delay = profile.ReactionDelay;
    _noise = profile.SteeringNoise;
    // Apart from the run's own generator, which the game draws from.
    _random.Seed(seed ^ 0x9e3779b97f4a7c15ull);
    Clear();
}

void PlayerHand::Clear() {
    _newest = 0;
    _count = 0;
}

FingerInput PlayerHand::Answer(const FingerInput& decided, float deltaTime) {
    FingerInput answer = decided;
    if (_delay > 0 && deltaTime > 0) {
        _newest = (_newest + 1) % kRing;
        _waiting[_newest] = decided;
        _count = std::min(_count + 1, kRing);
        const std::size_t behind =
            std::min(static_cast<std::size_t>(std::lround(_delay / deltaTime)), kRing - 1);
        // Until the ring holds that many, the oldest decision is the answer.
        const std::size_t back = std::min(behind, _count - 1);
        answer = _waiting[(_newest + kRing - back) % kRing];
        // A reset tap is a deliberate press: it is made when decided, not replayed from the ring.
        answer.tapReset = decided.tapReset;
    }
    if (_noise > 0 && answer.held) {
        answer.steer = std::clamp(answer.steer + _noise * _random.Range(-1.0f, 1.0f), -1.0f, 1.0f);
    }
    return answer;
}
