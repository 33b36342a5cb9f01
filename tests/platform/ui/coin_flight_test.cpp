/*
 * Checks how collected coins fly to a counter: when each one is reported, how few objects stand in
 * for them, and what ends a flight early. The fixture builds a canvas with the counter and a coin
 * layer, and its two listeners write arrival times and a finish count into shared fields, which
 * the tests read after stepping the engine. Times are measured from the fixture's own Collect, so
 * that call has to open a timed flight. Only one test installs a coin template; arrivals are
 * reported without one too.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/reflect/template.h"
#include "platform/time/time.h"
#include "platform/ui/coin_flight_effect.h"
#include "platform/ui/ui_fixture.h"

using namespace platform;

namespace {

class CoinFlightTest : public UiTest {
protected:
    void SetUp() override {
        Canvas& canvas = MakeCanvas();
        counter = &MakeRect("Counter", canvas, {300, 800}, {120, 60});
        RectTransform& layer = MakeRect("Coins", canvas, {0, 0}, {1080, 1920});
        effect = &layer.gameObject().AddComponent<CoinFlightEffect>();
        effect->target = counter;
        effect->DelayBeforeIncreaseCoins = 0.5f;
        effect->SummaryDelayForIncreaseCoins = 0.4f;
        effect->onCoinArrived.AddListener([this] { arrivals.push_back(Time::time() - start); });
        effect->onFinished.AddListener([this] { ++finished; });
    }
    void UseCoinTemplate() {
        auto coin = std::make_shared<const Template>("test/coin", nlohmann::json::parse(R"({
          "name": "Coin", "components": [{ "type": "RectTransform", "sizeDelta": [40, 40] },
                                         { "type": "Image", "sprite": "coin" }] })"));
        effect->coinTemplate = TemplateRef(coin);
    }
    void Collect(Vector2 from, int coins) {
        start = Time::time();
        effect->Collect(from, coins);
    }

    RectTransform* counter = nullptr;
    CoinFlightEffect* effect = nullptr;
    std::vector<float> arrivals;
    float start = 0;
    int finished = 0;
};

TEST_F(CoinFlightTest, CoinsArriveOneByOneOnTheCountUpTimes) {
    // Four coins share the 0.4 s summary delay in steps of 0.4 / 4 = 0.1 s, so the last lands at
    // 0.5 + 3 * 0.1 = 0.8 s, not at 0.9 s.
    Collect({540, 200}, 4);
    EXPECT_TRUE(effect->isPlaying());
    engine.RunUntil([&] { return !effect->isPlaying(); }, 200);
    // The first after the delay before the increase, the rest spread over the summary delay.
    const std::vector<float> expected = {0.5f, 0.6f, 0.7f, 0.8f};
    ASSERT_EQ(arrivals.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(arrivals[i], expected[i], 0.021f) << i;
    EXPECT_EQ(finished, 1);

    // A second collection made while coins fly adds to the same flight.
    arrivals.clear();
    Collect({540, 200}, 2);
    engine.RunFrames(10);
    // Calls the effect directly, so start keeps the time of the first collection. The finish count
    // rises once for both, from 1 to 2.
    effect->Collect({540, 200}, 1);
    engine.RunUntil([&] { return !effect->isPlaying(); }, 200);
    EXPECT_EQ(arrivals.size(), 3u);
    EXPECT_EQ(finished, 2);
}

TEST_F(CoinFlightTest, VisibleCoinsHomeInOnTheCounterFromAPool) {
    UseCoinTemplate();
    effect->maxVisibleCoins = 2;
    Collect({540, 200}, 5);
    engine.Frame();
    Transform& layer = effect->transform();
    ASSERT_EQ(layer.childCount(), 1);  // only the first has left yet
    const RectTransform* first = layer.GetChild(0)->gameObject().GetComponent<RectTransform>();
    Vector2 target = counter->ScreenRect().center();
    float startDistance = glm::length(first->ScreenRect().center() - target);
    engine.RunFrames(22);  // 0.46 s: almost there
    EXPECT_LT(glm::length(first->ScreenRect().center() - target), startDistance * 0.25f);
    EXPECT_EQ(layer.childCount(), 2);

    engine.RunUntil([&] { return !effect->isPlaying(); }, 200);
    EXPECT_EQ(arrivals.size(), 5u);  // coins beyond the pool arrive unseen
    // Landed coins stay as inactive children, ready for the next collection, so the count holds at
    // 2 instead of falling to 0.
    EXPECT_EQ(layer.childCount(), 2);
    for (int i = 0; i < layer.childCount(); ++i) EXPECT_FALSE(layer.GetChild(i)->gameObject().activeSelf());

    Collect({540, 200}, 3);
    engine.RunUntil([&] { return !effect->isPlaying(); }, 200);
    EXPECT_EQ(layer.childCount(), 2);
}

TEST_F(CoinFlightTest, StartsFromANodesPlaceAndDropsFlightsWhenDeactivated) {
    RectTransform& button = MakeRect("FreeCoins", *counter, {0, -400});
    EXPECT_EQ(CoinFlightEffect::ScreenPointOfNode(button.transform()), button.ScreenRect().center());
    GameObject& world = scene().CreateGameObject("Pickup");
    world.transform().SetPosition({12, 34, 5});
    EXPECT_EQ(CoinFlightEffect::ScreenPointOfNode(world.transform()), Vector2(12, 34));  // no main camera

    effect->Collect(button.transform(), 3);
    engine.RunFrames(5);
    // Five frames are 0.1 s, well before the first arrival at 0.5 s. Reactivating must not resume
    // the flight: 60 frames are 1.2 s, past the last arrival at about 0.77 s, and neither listener
    // is called.
    effect->gameObject().SetActive(false);
    effect->gameObject().SetActive(true);
    engine.RunFrames(60);
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_TRUE(arrivals.empty());
    EXPECT_EQ(finished, 0);
}

}  // namespace
