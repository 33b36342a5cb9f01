// The prize machine's openings on the shipped catalogue: key spending, the coin table and the
// skin's place in the draw, and the blocker over the chests; the window is built in code.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/log/debug.h"
#include "platform/physics/collider.h"
#include "platform/store/player_prefs.h"
#include "rewards/collectible_key_component.h"
#include "rewards/prize_machine_controller.h"
#include "rewards/prize_machine_window_controller.h"
#include "rewards/skins_fixture.h"

using platform::GameObject;
using platform::PlayerPrefs;

namespace {

// Equals the keys handed out in the skin test (3 stored + 6 video), so one round can open every
// chest.
constexpr int kChests = 9;
const int kPrizeMachineSkins[] = {41, 42, 43, 44, 45, 46, 47};

// Builds entries worth 10, 20 and so on up to 90 coins, with widths 6 to 14 in the draw. The
// values all differ, so a payout tells which entry was drawn and a repeated entry shows up as a
// duplicate.
std::vector<ChestReward> NineCoinEntries() {
    std::vector<ChestReward> table;
    for (int i = 1; i <= kChests; ++i) table.push_back({RewardType::Gold, 10 * i, 5 + i});
    return table;
}

class PrizeMachineTest : public SkinsTest {
protected:
    // The base constructor has already published the configuration, so the skin weight can be set
    // here. Machine and window are wired completely before a test calls StartScene, because the
    // first frame works with whatever is attached by then.
    PrizeMachineTest() {
        config().WeightForSkin = 4;
        machine = &scene().CreateGameObject("PrizeMachine").AddComponent<PrizeMachineController>();
        machine->Rewards = NineCoinEntries();
        GameObject& root = scene().CreateGameObject("PrizeMachineWindow");
        window = &root.AddComponent<PrizeMachineWindowController>();
        window->_lockUiObject = &scene().CreateGameObject("Lock", &root.transform());
        window->_skinReward = &scene().CreateGameObject("SkinReward", &root.transform());
        for (int key = 0; key < 3; ++key)
            window->_progressBarElements.emplace_back(&scene().CreateGameObject("Key", &root.transform()));
        for (int i = 0; i < kChests; ++i) {
            GameObject& chest = scene().CreateGameObject("Chest" + std::to_string(i), &root.transform());
            auto& prize = chest.AddComponent<PrizeComponent>();
            prize.Button = &chest.AddComponent<platform::Button>();
            prize.Coins = &scene().CreateGameObject("Coins", &chest.transform());
            prize.CoinsCountText = &prize.Coins->AddComponent<platform::Text>();
            prize.SkinIconObject = &scene().CreateGameObject("Skin", &chest.transform());
            window->_prizeComponents.emplace_back(&prize);
        }
    }

    // Opens every chest in turn while keys are left; the coins each paid (-1 for the skin).
    std::vector<int> OpenAll() {
        std::vector<int> paid;
        for (auto& prize : window->_prizeComponents) {
            // Video keys count as well as stored ones: 3 + 6 keys open all nine chests, while 3 +
            // 0 stop the loop after the third chest and give a result of three entries.
            if (manager().KeysCount + manager().AdsKeysCount == 0) break;
            // Banked and pending coins are added together, so a payout is seen whichever of the
            // two it lands in.
            const int coins = manager().CoinsCount + manager().PendingCoins();
            const bool hadSkin = machine->SkinWasRewarded();
            prize->ClickToPrize_GUIAction();
            // The skin is recognised by the flag changing across this click, not by its value,
            // since the flag stays set for the chests opened afterwards. Those report their coins
            // again, and as the tables here pay positive amounts, -1 cannot be mistaken for a
            // payout.
            paid.push_back(machine->SkinWasRewarded() != hadSkin
                               ? -1
                               : manager().CoinsCount + manager().PendingCoins() - coins);
        }
        return paid;
    }

    PrizeMachineController* machine = nullptr;
    PrizeMachineWindowController* window = nullptr;
};

TEST_F(PrizeMachineTest, WithTheSkinInPlayTheNinthChestYieldsItAtTheLatest) {
    // The customise window picks the locked prize-machine skin.
    auto& customize = scene().CreateGameObject("Customize").AddComponent<RecordingCustomizeWindow>();
    StartScene();
    for (int opening = 0; opening < 30; ++opening) {
        SCOPED_TRACE(opening);
        customize.chestSkin = kPrizeMachineSkins[opening % 7];
        // Skin 41 is offered at opening 0 and again at opening 7, by when it has been won. Taking
        // it out of the owned list first makes the unlock check at the end of the round prove a
        // new win.
        std::erase(manager().UnlockedSkins, *customize.chestSkin);
        manager().KeysCount = 3;
        manager().AdsKeysCount = 6;
        machine->ShowPrizeMachine();
        // Fatal on failure, because the checks below dereference the skin in play.
        ASSERT_TRUE(machine->SkinInPlay());
        EXPECT_TRUE(window->_skinReward->activeSelf());
        const std::vector<int> paid = OpenAll();
        ASSERT_EQ(paid.size(), static_cast<std::size_t>(kChests));
        EXPECT_EQ(std::count(paid.begin(), paid.end(), -1), 1);
        // Eight distinct coin entries: the one the skin displaced never pays, none pays twice.
        std::set<int> coinValues(paid.begin(), paid.end());
        // Nine results with one skin leave eight coin payouts. Had one entry paid twice, the set
        // would hold only seven values after -1 is removed.
        coinValues.erase(-1);
        EXPECT_EQ(coinValues.size(), 8u);
        EXPECT_TRUE(manager().IsSkinUnlocked(*machine->SkinInPlay()));
        EXPECT_EQ(manager().CurrentSkin, *machine->SkinInPlay()) << "a won skin is worn at once";
        // The stored amount includes coins that are still pending, so it must match the sum and
        // not the banked count alone.
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), manager().CoinsCount + manager().PendingCoins());
    }
}

TEST_F(PrizeMachineTest, StoredKeysGoBeforeVideoKeysAndTheBlockerFollowsTheKeys) {
    StartScene();
    // One stored and two video keys make three clicks. The first must empty KeysCount and leave
    // AdsKeysCount at 2; the next two use up the video keys, and only then may the blocker appear.
    manager().KeysCount = 1;
    manager().AdsKeysCount = 2;
    machine->ShowPrizeMachine();
    EXPECT_FALSE(window->_lockUiObject->activeSelf());
    window->_prizeComponents[0]->ClickToPrize_GUIAction();
    EXPECT_EQ(manager().KeysCount, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("keys"), 0);
    EXPECT_EQ(manager().AdsKeysCount, 2);
    EXPECT_FALSE(window->_prizeComponents[0]->Button->interactable);
    // With two of three keys left the bar loses its element 0 first, so the bar empties from the
    // front of the list.
    EXPECT_FALSE(window->_progressBarElements[0]->activeSelf());
    EXPECT_FALSE(window->_lockUiObject->activeSelf());
    window->_prizeComponents[1]->ClickToPrize_GUIAction();
    window->_prizeComponents[2]->ClickToPrize_GUIAction();
    EXPECT_EQ(manager().AdsKeysCount, 0);
    EXPECT_TRUE(window->_lockUiObject->activeSelf()) << "no key left: the chests stay blocked";
    // A key video refills the bar and frees the chests; the opened ones stay open.
    manager().AdsKeysCount = 3;
    // The callback is called by hand in place of a finished video, with the three keys already set
    // above. What is checked is its effect on the counter, the blocker, the bar and the opened
    // chest.
    machine->OnRewardedSuccess();
    EXPECT_EQ(machine->RewardedAdsShownCount(), 1);
    EXPECT_FALSE(window->_lockUiObject->activeSelf());
    EXPECT_TRUE(window->_progressBarElements[0]->activeSelf());
    EXPECT_TRUE(window->_prizeComponents[0]->Coins->activeSelf());
}

TEST_F(PrizeMachineTest, WithoutASkinAUsedUpTableStartsAgainSoTheChestOpens) {
    StartScene();
    for (int skin : kPrizeMachineSkins) manager().UnlockSkin(skin, false);
    // A single entry is used up by the first chest. The second and third each find nothing left
    // and restart the table, so three payouts of 25 come with two warnings.
    machine->Rewards = {{RewardType::Gold, 25, 1}};
    manager().KeysCount = 3;
    machine->ShowPrizeMachine();
    EXPECT_FALSE(machine->SkinInPlay());
    EXPECT_FALSE(window->_skinReward->activeSelf());
    // Capturing starts after the machine is shown, so only warnings logged during the openings are
    // counted.
    platform::LogCapture log;
    const std::vector<int> paid = OpenAll();
    EXPECT_EQ(paid, (std::vector<int>{25, 25, 25}));
    EXPECT_EQ(log.Count(platform::LogLevel::Warning, "the table starts again"), 2u);
}

TEST(ChestRewardDraw, AUsedEntryNeverMatches) {
    std::vector<ChestReward> table = {
        {RewardType::Gold, 1, 3}, {RewardType::Gold, 2, 3}, {RewardType::Gold, 3, 3}};
    table[1].MarkAsUsed();
    // Starting from -1, the first entry gets draws 0 to 2, the used one gets no range, and the
    // third continues with 3 to 5. That makes 5 the last value that can be drawn.
    const int last = AssignDrawRanges(table, -1, [](std::size_t, const ChestReward&) {});
    EXPECT_EQ(last, 5);
    // The sweep begins at the marker of used entries, so a draw equal to that marker is tried too.
    // Each draw from 0 to 5 must find an entry, which shows that skipping the used one leaves no
    // gap.
    for (int drawn = ChestReward::USED_MINIMAL_CHANCE; drawn <= last; ++drawn) {
        const ChestReward* reward = FindDrawnReward(table, drawn);
        ASSERT_TRUE(reward == nullptr || reward->Value != 2) << drawn;
        EXPECT_EQ(reward != nullptr, drawn >= 0) << drawn;
    }
}

TEST_F(PrizeMachineTest, AKeyPickUpTouchedTwiceGivesOneKey) {
    StartScene();
    manager().GameOver = false;
    GameObject& pickUp = scene().CreateGameObject("KeyPickUp");
    auto& key = pickUp.AddComponent<CollectibleKeyComponent>();
    GameObject& car = scene().CreateGameObject("Car");
    car.tag = "Player";
    auto& body = car.AddComponent<platform::BoxCollider>();
    GameObject& bot = scene().CreateGameObject("Bot");
    auto& botBody = bot.AddComponent<platform::BoxCollider>();
    // The bot carries no player tag. It touches first, so a pick-up that accepted any collider
    // would already show a key here.
    key.OnTriggerEnter(botBody);
    EXPECT_EQ(manager().CurrentKeysCollected, 0);
    key.OnTriggerEnter(body);
    // Both touches happen before a frame has run, while the pick-up still exists. The component
    // itself has to remember that it was taken; removal of the object comes only with the frame
    // below.
    key.OnTriggerEnter(body);
    EXPECT_EQ(manager().CurrentKeysCollected, 1);
    engine.Frame();
    EXPECT_EQ(platform::GameObject::Find("KeyPickUp"), nullptr);
}

}  // namespace
