/*
 * Flies pooled coin objects along curves from a screen point to a target and raises an event as
 * each one lands. Collect only queues flights with launch times on the private _clock; Update
 * advances that clock, borrows coins through TakeCoin, places them and hands them back through
 * ReturnCoin. Flight points are kept in screen pixels and turned into local units only in Place.
 * Landed flights stay in _flights until the whole list has landed, then it is cleared and
 * onFinished fires.
 */
#include "platform/ui/coin_flight_effect.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/camera.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/reflect/template.h"
#include "platform/time/time.h"
#include "platform/ui/rect_transform.h"

namespace platform {

VANTOR_REGISTER_COMPONENT(platform::CoinFlightEffect) {
    type.Field("target", &CoinFlightEffect::target);
    type.Field("coinTemplate", &CoinFlightEffect::coinTemplate);
    type.Field("coinCount", &CoinFlightEffect::coinCount);
    type.Field("DelayBeforeIncreaseCoins", &CoinFlightEffect::DelayBeforeIncreaseCoins);
    type.Field("SummaryDelayForIncreaseCoins", &CoinFlightEffect::SummaryDelayForIncreaseCoins);
    type.Field("scatter", &CoinFlightEffect::scatter);
    type.Field("maxVisibleCoins", &CoinFlightEffect::maxVisibleCoins);
    type.Field("onCoinArrived", &CoinFlightEffect::onCoinArrived);
    type.Field("onFinished", &CoinFlightEffect::onFinished);
}

namespace {
constexpr float kTwoPi = 6.2831853f;

// A quadratic curve that is pulled towards control without reaching it: at t = 0.5 the weights are
// 0.25, 0.5 and 0.25.
Vector2 Bezier(Vector2 start, Vector2 control, Vector2 end, float t) {
    float u = 1 - t;
    return u * u * start + 2 * u * t * control + t * t * end;
}
}  // namespace

Vector2 CoinFlightEffect::ScreenPointOfNode(const Transform& node) {
    if (const RectTransform* rect = node.gameObject().GetComponent<RectTransform>())
        return rect->ScreenRect().center();
    Vector3 world = node.position();
    if (const Camera* camera = Camera::main()) {
        Vector3 screen = camera->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
    return {world.x, world.y};
}

int CoinFlightEffect::coinsInFlight() const {
    return static_cast<int>(
        std::count_if(_flights.begin(), _flights.end(), [](const Flight& f) { return !f.arrived; }));
}

void CoinFlightEffect::Collect(Vector2 screenPoint, int coins) {
    if (coins <= 0) return;
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("CoinFlightEffect '" + gameObject().name + "' is inactive; no coins fly");
        return;
    }
    if (!target) Debug::LogWarning("CoinFlightEffect '" + gameObject().name + "' has no target counter");
    // With the defaults, 0.8 s over 10 coins gives a step of 0.08 s: the last coin leaves at 0.72
    // s and lands at 1.32 s.
    float step = std::max(0.0f, SummaryDelayForIncreaseCoins) / static_cast<float>(coins);
    // Converts scatter from reference units to pixels, the unit of screenPoint. At scale 2 a
    // scatter of 120 is 240 pixels, and a random draw of 0.5 then gives a reach of 180.
    float burst = scatter * UiSpaceOf(transform()).scale.x;
    for (int i = 0; i < coins; ++i) {
        float angle = _random.NextUnit() * kTwoPi;
        float reach = burst * (0.5f + 0.5f * _random.NextUnit());
        Flight flight;
        flight.start = screenPoint;
        flight.control = screenPoint + Vector2(std::cos(angle), std::sin(angle)) * reach;
        flight.launchTime = _clock + step * static_cast<float>(i);
        _flights.push_back(std::move(flight));
    }
}

Ref<GameObject> CoinFlightEffect::TakeCoin() {
    if (!_idleCoins.empty()) {
        Ref<GameObject> coin = std::move(_idleCoins.back());
        _idleCoins.pop_back();
        if (coin) {
            coin->SetActive(true);
            return coin;
        }
        --_visibleCoins;  // destroyed by someone else; make room for a new one
    }
    // A null result is not final: the flight still has no coin, so Update asks again next frame
    // and the flight may become visible once another coin is returned.
    if (!coinTemplate || _visibleCoins >= maxVisibleCoins) return nullptr;
    GameObject* coin = Instantiate(coinTemplate, &transform());
    if (!coin) return nullptr;
    ++_visibleCoins;
    // Place measures from the parent's centre, which holds only with both anchors there.
    if (RectTransform* rect = coin->GetComponent<RectTransform>())
        rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    return coin;
}

void CoinFlightEffect::ReturnCoin(Ref<GameObject>& coin) {
    // Flights that never got a visible coin arrive here with an empty reference.
    if (!coin) return;
    coin->SetActive(false);
    _idleCoins.push_back(std::move(coin));
    coin.reset();
}

void CoinFlightEffect::Place(GameObject& coin, Vector2 screenPoint) const {
    RectTransform* rect = coin.GetComponent<RectTransform>();
    if (!rect) return;
    UiSpace space = UiSpaceOf(transform());
    // Coins are children of this object, so its space applies. In a 1080 x 1920 rectangle starting
    // at 0, 0, the local point (640, 960) becomes (100, 0).
    rect->anchoredPosition = space.FromScreen(screenPoint) - space.rect.center();
}

// Update passes the flight's start as the fallback, so without a target a coin loops out and back
// to where it began.
Vector2 CoinFlightEffect::TargetPoint(Vector2 fallback) const {
    const RectTransform* counter = target.get();
    return counter ? counter->ScreenRect().center() : fallback;
}

void CoinFlightEffect::Update() {
    if (_flights.empty()) return;
    _clock += Time::deltaTime();
    float flightTime = std::max(0.0f, DelayBeforeIncreaseCoins);
    bool allArrived = true;
    // By index: an arrival listener may start another flight.
    for (std::size_t i = 0; i < _flights.size(); ++i) {
        if (_flights[i].arrived) continue;
        float age = _clock - _flights[i].launchTime;
        if (age < 0) {
            allArrived = false;
            continue;
        }
        // A flight time of 0 ends here on the first frame after launch, so the division by
        // flightTime further down never sees 0.
        if (age >= flightTime) {
            // Marked before the event so that a listener reading coinsInFlight no longer counts
            // this coin. The listener may also grow or clear _flights, so no element is touched
            // after the call.
            _flights[i].arrived = true;
            ReturnCoin(_flights[i].coin);
            onCoinArrived.Invoke();
            continue;
        }
        allArrived = false;
        Flight& flight = _flights[i];
        if (!flight.coin) flight.coin = TakeCoin();
        if (GameObject* coin = flight.coin.get())
            Place(*coin, Bezier(flight.start, flight.control, TargetPoint(flight.start), age / flightTime));
    }
    // A listener that switches this component off during the loop must not be followed by
    // onFinished.
    if (!allArrived || !isActiveAndEnabled()) return;
    // Cleared before the event, so a Collect made by an onFinished listener starts a fresh batch
    // instead of being wiped.
    _flights.clear();
    onFinished.Invoke();
}

void CoinFlightEffect::OnDisable() {
    // Coins go back to the pool before their flights are dropped; otherwise they would stay
    // visible and count against maxVisibleCoins without being reusable.
    for (Flight& flight : _flights) ReturnCoin(flight.coin);
    _flights.clear();
}

}  // namespace platform
