// CoinFlightEffect: coins fly from a screen point into a target counter, one arrival event per
// coin so the counter can rise one by one. Timing, in seconds of game time, matches a count-up
// that waits DelayBeforeIncreaseCoins and then adds one coin every SummaryDelayForIncreaseCoins / n:
// coin i of n leaves at i * SummaryDelayForIncreaseCoins / n and flies DelayBeforeIncreaseCoins,
// so the first arrives DelayBeforeIncreaseCoins after Collect. Coins burst out by `scatter`
// reference units, then home in on the target's centre (followed if it moves).
// Visual coins are copies of coinTemplate made under this object, pooled and reused; at most
// maxVisibleCoins exist, and coins beyond that fly unseen but still arrive. Without a template the
// effect only keeps time. A Collect while coins are in flight adds to them; deactivating the
// object drops the flights without arrival events. Allocation-free once the pool is warm.
#pragma once

#include <vector>

#include "platform/event/event.h"
#include "platform/object/component.h"
#include "platform/object/math.h"
#include "platform/object/object.h"
#include "platform/random/random.h"
#include "platform/reflect/template_ref.h"

namespace platform {

class GameObject;
class RectTransform;

class CoinFlightEffect final : public Component {
public:
    Ref<RectTransform> target;
    TemplateRef coinTemplate;
    int coinCount = 10;
    float DelayBeforeIncreaseCoins = 0.6f;
    float SummaryDelayForIncreaseCoins = 0.8f;
    float scatter = 120;
    int maxVisibleCoins = 30;
    Event<> onCoinArrived;
    // After the last coin of every flight in progress has arrived.
    Event<> onFinished;

    void Collect(Vector2 screenPoint) { Collect(screenPoint, coinCount); }
    void Collect(Vector2 screenPoint, int coins);
    // From a node's place on screen: a UI node's rectangle centre, else its world position seen
    // through the main camera, else its x and y.
    void Collect(const Transform& from) { Collect(ScreenPointOfNode(from), coinCount); }
    void Collect(const Transform& from, int coins) { Collect(ScreenPointOfNode(from), coins); }
    bool isPlaying() const { return !_flights.empty(); }
    int coinsInFlight() const;

    static Vector2 ScreenPointOfNode(const Transform& node);

    void Update() override;
    void OnDisable() override;

private:
    struct Flight {
        Vector2 start{0, 0};
        Vector2 control{0, 0};
        float launchTime = 0;
        Ref<GameObject> coin;
        bool arrived = false;
    };
    Ref<GameObject> TakeCoin();
    void ReturnCoin(Ref<GameObject>& coin);
    void Place(GameObject& coin, Vector2 screenPoint) const;
    Vector2 TargetPoint(Vector2 fallback) const;

    std::vector<Flight> _flights;
    std::vector<Ref<GameObject>> _idleCoins;
    int _visibleCoins = 0;
    float _clock = 0;
    RandomGenerator _random;
};

}  // namespace platform
