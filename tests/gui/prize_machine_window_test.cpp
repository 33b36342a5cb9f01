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
#include "rewards/skins_controller.h"

namespace {

constexpr const char* MACHINE = "Canvas/PrizeMachineWindow";
const std::string CONTENT = std::string(MACHINE) + "/Content";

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
        EXPECT_EQ(platform::PlayerPrefs::GetInt("keys"), 3 - chest);
        const int stored = platform::PlayerPrefs::GetInt("coins");
        const PrizeMachineController& machine = *PrizeMachineController::Instance();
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
    game().AdsKeysCount = 9;
    RunSeconds(2);
    for (int chest = 1; chest <= 9; ++chest) {
        ASSERT_TRUE(Tappable(Chest(chest))) << chest;
        Tap(Chest(chest));
        RunSeconds(0.5f);
    }
    EXPECT_GT(game().AdsKeysCount, 0);
    RunSeconds(1);
    ASSERT_TRUE(Tappable(CONTENT + "/Main/Prompt/TapToContinueButton"));
    Tap(CONTENT + "/Main/Prompt/TapToContinueButton");
    RunSeconds(0.5f);
    EXPECT_EQ(State(MACHINE), "Hidden");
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
    ASSERT_TRUE(offered.has_value());
    const Skin& skin = *SkinsController::Instance()->FindSkin(*offered);
    const platform::Image* icon = Ui(CONTENT + "/SkinReward/Icon").GetComponent<platform::Image>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->sprite, skin.IconUnlocked);
    platform::SpritePicture picture;
    ASSERT_TRUE(platform::SpritePictures::Resolve(icon->sprite, picture));
    EXPECT_FALSE(picture.silhouette);
    EXPECT_TRUE(
        std::any_of(picture.parts.begin(), picture.parts.end(),
                    [&](const platform::PicturePart& part) { return part.color == skin.Colors[0].Body; }));
}

}  // namespace
