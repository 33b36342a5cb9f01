// The shipped prize machine: three stored keys open three chests, the emptied key bar turns the
// window to its video offer, the video's keys open more, and skip closes it into the level flow.
#include <algorithm>
#include <optional>
#include <string>

#include "core/game_manager.h"
#include "gui/gui_controller.h"
#include "gui/gui_fixture.h"
#include "platform/render/sprite_pictures.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/graphic.h"
#include "rewards/prize_machine_controller.h"
#include "rewards/prize_machine_window_controller.h"
#include "rewards/skins_controller.h"

namespace {

// Opens the prize machine on the loaded scene, taps chests and checks keys, coins and the window's
// animator state after the steps. The currency and stored keys are set before LoadScene, and
// ShowPrizeMachineOrDone then brings up the window. Keys live in two pools, the stored "keys"
// preference and the game manager's AdsKeysCount, and a chest takes one from either. The waits
// between taps let the window's animations reach the state that the next check or tap needs.
constexpr const char* MACHINE = "Canvas/PrizeMachineWindow";
const std::string CONTENT = std::string(MACHINE) + "/Content";

// Chests are numbered from 1, so Chest(1) ends in "/Chests/Chest1".
std::string Chest(int number) {
    return CONTENT + "/Chests/Chest" + std::to_string(number);
}

class PrizeMachineWindowTest : public GuiTest {};

TEST_F(PrizeMachineWindowTest, KeysOpenChestsAndAVideoGivesMore) {
    config().GameCurrency = CurrencyTypeEnum::Keys;
    config().WeightForSkin = 5;
    platform::PlayerPrefs::SetInt("keys", 3);
    UseReadyVideos();
    LoadScene();
    gui().ShowPrizeMachineOrDone();
    RunSeconds(2);
    EXPECT_EQ(State(MACHINE), "MainIdle");
    ASSERT_TRUE(Tappable(Chest(1)));
    int coins = platform::PlayerPrefs::GetInt("coins");
    for (int chest = 1; chest <= 3; ++chest) {
        Tap(Chest(chest));
        // The stored count drops with each tap, 3 to 2 to 1 to 0, and is read from the
        // preferences, so the spending is saved at once.
        EXPECT_EQ(platform::PlayerPrefs::GetInt("keys"), 3 - chest);
        const int stored = platform::PlayerPrefs::GetInt("coins");
        const PrizeMachineController& machine = *PrizeMachineController::Instance();
        // A chest may give the skin in place of coins, so an unchanged balance is accepted once
        // the skin has been rewarded.
        EXPECT_TRUE(stored > coins || machine.SkinWasRewarded()) << "the prize is stored as the chest opens";
        coins = stored;
    }
    RunSeconds(0.5f);
    EXPECT_EQ(State(MACHINE), "AdsIdle");
    EXPECT_FALSE(Tappable(Chest(4))) << "no key left";
    Tap(CONTENT + "/Ads/AdsButton");
    RunSeconds(2);
    EXPECT_EQ(game().AdsKeysCount, 3);
    EXPECT_EQ(State(MACHINE), "MainIdle");
    Tap(Chest(4));
    EXPECT_EQ(game().AdsKeysCount, 2);
    // Video keys are counted apart from stored ones: spending one takes AdsKeysCount from 3 to 2
    // and leaves the preference at 0.
    EXPECT_EQ(platform::PlayerPrefs::GetInt("keys"), 0);
    // The last video keys bring the offer back, with its skip.
    Tap(Chest(5));
    Tap(Chest(6));
    RunSeconds(0.5f);
    EXPECT_EQ(State(MACHINE), "AdsIdle");
    ASSERT_TRUE(Tappable(CONTENT + "/Cancel/SkipButton"));
    Tap(CONTENT + "/Cancel/SkipButton");
    RunSeconds(0.5f);
    EXPECT_EQ(State(MACHINE), "Hidden");
}

TEST_F(PrizeMachineWindowTest, TheLastChestOffersTheWayOutEvenWithKeysLeft) {
    config().GameCurrency = CurrencyTypeEnum::Keys;
    platform::PlayerPrefs::SetInt("keys", 3);
    LoadScene();
    gui().ShowPrizeMachineOrDone();
    // Together with the 3 stored keys this makes 12, more than the nine chests can use up.
    game().AdsKeysCount = 9;
    RunSeconds(2);
    for (int chest = 1; chest <= 9; ++chest) {
        ASSERT_TRUE(Tappable(Chest(chest))) << chest;
        Tap(Chest(chest));
        RunSeconds(0.5f);
    }
    // Nine chests leave three of the twelve keys. This count would be 0 if the nine video keys
    // were spent before the stored ones.
    EXPECT_GT(game().AdsKeysCount, 0);
    RunSeconds(1);
    ASSERT_TRUE(Tappable(CONTENT + "/Main/Prompt/TapToContinueButton"));
    Tap(CONTENT + "/Main/Prompt/TapToContinueButton");
    RunSeconds(0.5f);
    EXPECT_EQ(State(MACHINE), "Hidden");
}

// The key bar shows the keys that can still be spent, stored and video keys alike: video keys left
// from an earlier opening count, and a single stored key shows one element.
TEST_F(PrizeMachineWindowTest, TheKeyBarShowsEveryKeyThatCanStillBeSpent) {
    struct Case {
        int stored;
        int video;
    };
    for (const Case& c : {Case{1, 0}, Case{1, 2}, Case{0, 2}, Case{3, 2}}) {
        SCOPED_TRACE(std::to_string(c.stored) + " stored, " + std::to_string(c.video) + " video");
        config().GameCurrency = CurrencyTypeEnum::Keys;
        // Lets the window open for the case with no stored keys, where the video keys alone have
        // to fill the bar.
        config().MinimalKeysForShowWindow = 0;
        platform::PlayerPrefs::SetInt("keys", c.stored);
        LoadScene();
        // Set after the load, because game() belongs to the new scene, and before the window
        // opens, so the bar can count them.
        game().AdsKeysCount = c.video;
        gui().ShowPrizeMachineOrDone();
        RunSeconds(2);
        auto* window = platform::FindObjectOfType<PrizeMachineWindowController>(true);
        ASSERT_NE(window, nullptr);
        const int elements = static_cast<int>(window->_progressBarElements.size());
        auto shown = [&] {
            int count = 0;
            for (const auto& element : window->_progressBarElements)
                count += element && element->activeSelf();
            return count;
        };
        // With 3 stored and 2 video keys, left runs from 5 to 1 while chest runs from 1 to 5. The
        // bar cannot show more than it has elements, so it stays full until left drops below that
        // number.
        for (int left = c.stored + c.video, chest = 1; left > 0; --left, ++chest) {
            EXPECT_EQ(shown(), std::min(left, elements)) << left << " keys left";
            ASSERT_TRUE(Tappable(Chest(chest))) << chest;
            Tap(Chest(chest));
            RunSeconds(0.5f);
        }
        EXPECT_EQ(shown(), 0);
        EXPECT_EQ(game().KeysCount + game().AdsKeysCount, 0);
    }
}

}  // namespace

namespace {

class PrizeMachineIconTest : public GuiTest {};

// The skin on offer is drawn as a picture of that car in its paint, not as a flat box.
TEST_F(PrizeMachineIconTest, TheSkinOnOfferShowsAPictureOfItsCar) {
    config().GameCurrency = CurrencyTypeEnum::Keys;
    platform::PlayerPrefs::SetInt("keys", 3);
    LoadScene();
    gui().ShowPrizeMachineOrDone();
    RunSeconds(2);
    const std::optional<int> offered = PrizeMachineController::Instance()->SkinInPlay();
    // The offer is optional, and its index is dereferenced on the next line, so the test has to
    // stop here without one.
    ASSERT_TRUE(offered.has_value());
    const Skin& skin = *SkinsController::Instance()->FindSkin(*offered);
    const platform::Image* icon = Ui(CONTENT + "/SkinReward/Icon").GetComponent<platform::Image>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->sprite, skin.IconUnlocked);
    platform::SpritePicture picture;
    ASSERT_TRUE(platform::SpritePictures::Resolve(icon->sprite, picture));
    EXPECT_FALSE(picture.silhouette);
    // One part in the body paint of the skin's first colour set is enough; other parts may have
    // other colours.
    EXPECT_TRUE(
        std::any_of(picture.parts.begin(), picture.parts.end(),
                    [&](const platform::PicturePart& part) { return part.color == skin.Colors[0].Body; }));
}

}  // namespace
