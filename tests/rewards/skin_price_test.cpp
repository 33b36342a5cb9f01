// The coin price of the next skin over the shipped catalogue: only owned Common skins raise it,
// from SkinCost in steps up to SkinMaxCost; an elite page always costs EliteSkinCost.
#include "rewards/skins_fixture.h"

namespace {

// The second argument is a count, not an end: Range(10, 3) gives 10, 11, 12.
std::vector<int> Range(int first, int count) {
    std::vector<int> indexes;
    for (int i = 0; i < count; ++i) indexes.push_back(first + i);
    return indexes;
}

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

// The expected price is skinCost + step * (n - 1), limited to maxCost, where n is the number of
// owned Common skins but at least 1. Three skins at 50 with step 25 cost 50 + 2 * 25 = 100; five
// would cost 150 and are held at 120.
TEST_F(SkinsTest, PriceRule) {
    StartScene();
    struct Case {
        const char* name;
        std::vector<int> owned;
        int skinCost, step, maxCost;
        int price;
    };
    const Case cases[] = {
        {"no Common skin owned counts as one", {}, 100, 100, 600, 100},
        {"only other classes owned", {40, 50, 60}, 100, 100, 600, 100},
        {"one", {10}, 100, 100, 600, 100},
        {"two", {10, 11}, 100, 100, 600, 200},
        {"elite-page skins are Common too", {10, 30}, 100, 100, 600, 200},
        {"other classes do not raise it", Join({10, 11, 12}, {41, 52, 63}), 100, 100, 600, 300},
        {"six reach the cap", Range(10, 6), 100, 100, 600, 600},
        {"never above the cap", Range(10, 30), 100, 100, 600, 600},
        {"indexes outside the catalogue do not count", {10, 11, 99, 100}, 100, 100, 600, 200},
        {"tuned: three", Range(10, 3), 50, 25, 120, 100},
        {"tuned: capped", Range(10, 5), 50, 25, 120, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The owned list and all three prices are replaced in each pass, so no case depends on the
        // one before.
        manager().UnlockedSkins = c.owned;
        config().SkinCost = c.skinCost;
        config().SkinAdditionalCostPerSkinCount = c.step;
        config().SkinMaxCost = c.maxCost;
        EXPECT_EQ(manager().GetCurrentSkinCost(false), c.price);
        EXPECT_EQ(manager().GetCurrentSkinCost(true), manager().EliteSkinCost);
    }
}

TEST_F(SkinsTest, BuyingTakesThePriceOnlyWhenTheCoinsSuffice) {
    StartScene();
    struct Case {
        int coins;
        bool bought;
        int left;
    };
    // The amounts lie around the price of 100: one coin short is refused and takes nothing, the
    // exact amount is enough, and 250 leaves 150.
    for (const Case& c : {Case{99, false, 99}, Case{100, true, 0}, Case{250, true, 150}}) {
        SCOPED_TRACE(c.coins);
        // Resetting to one Common skin keeps the price the same for each case, whatever the
        // previous purchase added.
        manager().UnlockedSkins = {10};
        manager().CoinsCount = c.coins;
        EXPECT_EQ(manager().BuySkin(false), c.bought);
        EXPECT_EQ(manager().CoinsCount, c.left);
    }
}
