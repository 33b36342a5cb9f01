// The main-screen side of the GUI on the shipped scene: the rate-app window after level 3, the
// window rules across the many paths that show the main screen, the main screen's camera, the coin
// counter and key slots, and the settings switches.
#include <algorithm>
#include <string>

#include "ads/ombrix_ads_manager.h"
#include "core/game_manager.h"
#include "gui/gui_controller.h"
#include "gui/gui_fixture.h"
#include "platform/anim/animator.h"
#include "platform/camera/virtual_camera.h"
#include "platform/device/device.h"
#include "platform/object/game_object.h"
#include "platform/store/player_prefs.h"

namespace {

constexpr const char* MAIN_SCREEN = "Canvas/MainScreen";
constexpr const char* RATE_APP = "Canvas/RateAppWindow";
constexpr const char* COINS_TEXT = "Canvas/Currency/Content/Coins/CoinsCount";

class ScreensTest : public GuiTest {
protected:
    // Needs a loaded scene. Each call wins the current level and taps the win window's continue
    // button, so three calls in a row take a new player from level 1 to level 4.
    void WinAndContinue() {
        StartLevel();
        WinLevel();
        Tap(WIN_CONTINUE);
    }
};

TEST_F(ScreensTest, TheRateWindowOpensWhenContinuingAfterWinningLevelThree) {
    config().RateAppActive = true;
    config().RateAppAfterLevel = 3;
    LoadScene();
    WinAndContinue();
    WinAndContinue();
    // Two wins are below RateAppAfterLevel, so the window must still be in its untouched resting
    // state, not merely hidden.
    EXPECT_EQ(State(RATE_APP), "IdleWindow");
    WinAndContinue();

    // The level counter has already moved on when the window opens: the prompt set for level 3
    // appears while CurrentLevel reads 4.
    EXPECT_EQ(game().CurrentLevel, 4);
    EXPECT_EQ(State(RATE_APP), "ShowWindow");
    EXPECT_TRUE(gui().RateAppShowned);
    // The result flow's return to the main screen is held back while the rate window is up.
    EXPECT_EQ(State(MAIN_SCREEN), "HideWindow");
    EXPECT_FALSE(gui().IsMainScreenShown());

    // Putting the rating off must do two things: clear RateAppShowned and let the main screen
    // through. If the flag stayed set, the player would be left without a main screen.
    Tap("Canvas/RateAppWindow/Content/LaterButton");

    EXPECT_FALSE(gui().RateAppShowned);
    EXPECT_EQ(State(RATE_APP), "HideWindow");
    EXPECT_TRUE(gui().IsMainScreenShown());
}

TEST_F(ScreensTest, RetryingALostLevelFourOpensNoRateWindow) {
    config().RateAppActive = true;
    config().RateAppAfterLevel = 3;
    // Level 4 is the number a player has just after winning level 3. A rule that looked at the
    // number alone would open the window here, so the case shows that a loss on that level does
    // not count.
    platform::PlayerPrefs::SetInt("clevel", 4);
    LoadScene();
    StartLevel();
    LoseLevel();
    Tap(LOSE_CONTINUE);
    EXPECT_EQ(State(RATE_APP), "IdleWindow");
    EXPECT_TRUE(gui().IsMainScreenShown());
}

TEST_F(ScreensTest, RatingOpensTheStorePageOfThisApp) {
    LoadScene();
    platform::Device::SetApplicationInfo("com.example.vantor", "Vantor");
    // The window is opened directly, which spares the test three won levels, and gets some frames
    // before its button is tapped.
    gui().ShowHideRateApp(true);
    RunSeconds(0.3f);
    Tap("Canvas/RateAppWindow/Content/RateButton");
    EXPECT_EQ(platform::Device::lastOpenedURL(),
              "https://play.google.com/store/apps/details?id=com.example.vantor");
    EXPECT_FALSE(gui().RateAppShowned);
}

TEST_F(ScreensTest, ShowingTheMainScreenAgainPlaysNothingAndRepeatedHidesNeither) {
    LoadScene();
    platform::Animator& main = Anim(MAIN_SCREEN);
    // The checks below compare against the resting state, so they say something only if the screen
    // starts in it: a replayed show animation would read ShowWindow instead.
    ASSERT_EQ(State(MAIN_SCREEN), "IdleWindow");
    gui().ShowHideMainScreen(true);
    gui().ActionsAfterComplete();
    EXPECT_EQ(State(MAIN_SCREEN), "IdleWindow");

    gui().ShowHideMainScreen(false);
    // Stops partway through the hide animation, so that a restart would be visible as a jump back
    // in the animation's time.
    RunSeconds(0.1f);
    const float halfway = main.GetCurrentAnimatorStateInfo(0).normalizedTime;
    gui().ShowHideMainScreen(false);
    // StartGame is another path that hides the main screen. No frames are run between reading
    // `halfway` and the check below, which is why the two times can be compared exactly.
    gui().StartGame();
    EXPECT_EQ(State(MAIN_SCREEN), "HideWindow");
    EXPECT_EQ(main.GetCurrentAnimatorStateInfo(0).normalizedTime, halfway);
    EXPECT_FALSE(Ui(TAP_AREA).activeSelf());

    // A pop-up never opened stays at rest when hidden.
    gui().ShowHideError(false);
    EXPECT_EQ(State("Canvas/ErrorWindow"), "IdleWindow");
}

TEST_F(ScreensTest, TheMainScreenHasItsOwnCameraAndPlayingHandsOverToTheRoundCameras) {
    LoadScene();
    // Gives the camera brain a few frames to choose its live camera before it is asked for one.
    RunSeconds(0.1f);
    const platform::GameObject* mainCamera = platform::GameObject::FindWithTag("MainCamera");
    ASSERT_NE(mainCamera, nullptr);
    const auto* brain = mainCamera->GetComponent<platform::CameraBrain>();
    ASSERT_NE(brain, nullptr);
    ASSERT_NE(gui().MainScreenCamera.get(), nullptr);
    const auto* mainScreenCamera = gui().MainScreenCamera->GetComponent<platform::VirtualCamera>();
    ASSERT_NE(mainScreenCamera, nullptr);
    EXPECT_EQ(brain->ActiveVirtualCamera(), mainScreenCamera);
    // A window over the main screen keeps its view.
    Tap("Canvas/MainScreen/Content/SettingsButton");
    RunSeconds(0.3f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), mainScreenCamera);
    Tap("Canvas/SettingsWindow/Content/CloseButton");
    RunSeconds(0.3f);

    StartLevel();
    RunSeconds(0.1f);
    const platform::VirtualCamera* live = brain->ActiveVirtualCamera();
    // Any of the game's round cameras will do, since the test does not fix which one a level
    // starts with. The check on `live` keeps a missing camera from matching an empty entry in the
    // list.
    EXPECT_TRUE(std::ranges::any_of(game().VirtualCameras, [live](const auto& camera) {
        return live && camera.get() == live;
    })) << "a round camera is live in play";

    // The way back matters as much as the way in: after the result flow, the camera from before
    // the level must be live again, not a round camera left over from play.
    WinLevel();
    Tap(WIN_CONTINUE);
    RunSeconds(0.1f);
    EXPECT_TRUE(gui().IsMainScreenShown());
    EXPECT_EQ(brain->ActiveVirtualCamera(), mainScreenCamera);
}

TEST_F(ScreensTest, OpeningSettingsHidesTheMainScreenAndClosingBringsItBack) {
    LoadScene();
    Tap("Canvas/MainScreen/Content/SettingsButton");
    EXPECT_EQ(State("Canvas/SettingsWindow"), "ShowWindow");
    EXPECT_EQ(State(MAIN_SCREEN), "HideWindow");
    // The currency panel is a window of its own with its own animator, so it has to be hidden
    // along with the main screen.
    EXPECT_EQ(State("Canvas/Currency"), "HideWindow");
    RunSeconds(0.3f);
    Tap("Canvas/SettingsWindow/Content/CloseButton");
    EXPECT_EQ(State("Canvas/SettingsWindow"), "HideWindow");
    // The screen was really hidden, so this time it plays its show animation. Compare the repeated
    // show of a visible screen, which stays in IdleWindow.
    EXPECT_EQ(State(MAIN_SCREEN), "ShowWindow");
    EXPECT_TRUE(gui().IsMainScreenShown());
}

// Pending a change of the tap-to-start component, which starts a level on any press while the
// main screen shows, the presses that main-screen buttons take included.
TEST_F(ScreensTest, APressOnAMainScreenButtonStartsNoLevel) {
    LoadScene();
    for (const char* button :
         {"Canvas/MainScreen/Content/SettingsButton", "Canvas/MainScreen/Content/FreeCoinsButton",
          "Canvas/MainScreen/Content/NoAdsButton"}) {
        Tap(button);
        EXPECT_TRUE(game().GameOver) << button;
        gui().OpenSettings(false);
        RunSeconds(0.3f);
    }
}

TEST_F(ScreensTest, TheVibrationSwitchFollowsTheStoredSwitchAndFlipsWhenTapped) {
    // The stored number means muted, not enabled: 1 loads with the switch at SwitcherTurnOffIdle,
    // and one tap clears VibrationMuted and stores 0.
    platform::PlayerPrefs::SetInt("vibration", 1);
    LoadScene();
    const std::string switcher = "Canvas/SettingsWindow/Content/VibrationSwitcher";
    Tap("Canvas/MainScreen/Content/SettingsButton");
    RunSeconds(0.3f);
    EXPECT_EQ(State(switcher), "SwitcherTurnOffIdle");
    Tap(switcher);
    EXPECT_FALSE(game().VibrationMuted);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("vibration"), 0);
    EXPECT_EQ(State(switcher), "SwitcherTurnOn");
    RunSeconds(0.3f);
    EXPECT_EQ(State(switcher), "SwitcherTurnOnIdle");
    // A refresh without a change must leave the switch at rest. Playing SwitcherTurnOn again here
    // would make it flick each time the state is refreshed.
    gui().UpdateVibrationButtonState();
    EXPECT_EQ(State(switcher), "SwitcherTurnOnIdle");
}

TEST_F(ScreensTest, TheCoinCounterShowsBankedPlusCollectedCoins) {
    config().GameCurrency = CurrencyTypeEnum::Coins;
    platform::PlayerPrefs::SetInt("coins", 120);
    LoadScene();
    EXPECT_EQ(TextOf(COINS_TEXT), "120");
    StartLevel();
    // Sets the collected coins directly instead of picking them up. The counter then has to show
    // 120 banked + 5 collected = 125.
    game().CurrentCoinsCollected = 5;
    gui().UpdateCoins(false);
    EXPECT_EQ(TextOf(COINS_TEXT), "125");
    // Banking moves the five coins from one part of the sum to the other, so the total stays 125.
    // Counting them in both parts would show 130.
    game().SaveCollectedCoins(false);
    EXPECT_EQ(TextOf(COINS_TEXT), "125");
}

TEST_F(ScreensTest, TheCoinCounterCountsADelayedIncreaseUpOneByOne) {
    config().GameCurrency = CurrencyTypeEnum::Coins;
    platform::PlayerPrefs::SetInt("coins", 100);
    LoadScene();
    game().IncreaseCoinsAndSaveDelayed(5, &Ui("Canvas/MainScreen/Content/FreeCoinsButton").transform());
    // The full amount is stored at once, before a single frame has run, while the counter still
    // shows 100. Only the display is delayed, so quitting during the animation costs the player
    // nothing.
    EXPECT_EQ(platform::PlayerPrefs::GetInt("coins"), 105);
    std::vector<std::string> shown{TextOf(COINS_TEXT)};
    for (int frame = 0; frame < 200; ++frame) {
        engine.Frame();
        // Records a text only when it differs from the last one, so frames without a change add
        // nothing. A skipped number, a step back or an overshoot would each show up in the list.
        if (TextOf(COINS_TEXT) != shown.back()) shown.push_back(TextOf(COINS_TEXT));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"100", "101", "102", "103", "104", "105"}));
}

// `filled` is the banked plus the collected keys, capped at the three slots: 2 + 1 fills three,
// and 4 + 1 also fills three, not five.
struct KeysCase {
    int banked;
    int collected;
    int filled;
};

class KeySlotsTest : public GuiTest, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(KeySlotsTest, FillsOneSlotPerKeyOfTheThree) {
    config().GameCurrency = CurrencyTypeEnum::CoinsAndKeys;
    // Set above the number of slots, so that the case with five keys has more keys than the panel
    // can show.
    config().MaxKeysCount = 5;
    platform::PlayerPrefs::SetInt("keys", GetParam().banked);
    LoadScene();
    game().CurrentKeysCollected = GetParam().collected;
    gui().UpdateKeys();
    // Slots fill from the left: with one key, Key0 shows its Active picture and Key1 and Key2
    // their Inactive one. Both pictures are checked, because a slot showing both or neither would
    // be wrong too.
    for (int slot = 0; slot < 3; ++slot) {
        const std::string key = "Canvas/Currency/Content/Keys/Key" + std::to_string(slot);
        EXPECT_EQ(Ui(key + "/Active").activeSelf(), slot < GetParam().filled) << slot;
        EXPECT_EQ(Ui(key + "/Inactive").activeSelf(), slot >= GetParam().filled) << slot;
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, KeySlotsTest,
                         ::testing::Values(KeysCase{0, 0, 0}, KeysCase{2, 1, 3}, KeysCase{1, 0, 1},
                                           KeysCase{4, 1, 3}),
                         [](const ::testing::TestParamInfo<KeysCase>& info) {
                             // Builds the test's name from the two inputs, such as
                             // Banked2Collected1. The names have to differ between cases, so a new
                             // case needs a new pair of numbers.
                             return "Banked" + std::to_string(info.param.banked) + "Collected" +
                                    std::to_string(info.param.collected);
                         });

// `coins` and `keys` tell which counters the main screen shows under `currency`.
struct CurrencyCase {
    CurrencyTypeEnum currency;
    bool coins;
    bool keys;
};

class CurrencyLayoutTest : public GuiTest, public ::testing::WithParamInterface<CurrencyCase> {};

TEST_P(CurrencyLayoutTest, ForcedCoinsComeBackToTheMainScreensLayout) {
    config().GameCurrency = GetParam().currency;
    LoadScene();
    platform::GameObject& coins = Ui("Canvas/Currency/Content/Coins");
    platform::GameObject& keys = Ui("Canvas/Currency/Content/Keys");
    EXPECT_EQ(coins.activeSelf(), GetParam().coins);
    EXPECT_EQ(keys.activeSelf(), GetParam().keys);
    // Switches the key slots on even where the currency has none. Otherwise they would be off from
    // the start, and hiding them could not be told from leaving them alone.
    keys.SetActive(true);
    gui().ShowCoinsForced(true, true);
    EXPECT_TRUE(coins.activeSelf());
    // The key slots hide where the currency has keys and are left as they were elsewhere.
    EXPECT_EQ(keys.activeSelf(), !GetParam().keys);
    // Ending the forced display lays the panel out from the currency again and does not restore
    // what was active before: with Coins, the key slots switched on above end up off.
    gui().ShowCoinsForced(false, false);
    EXPECT_EQ(coins.activeSelf(), GetParam().coins);
    EXPECT_EQ(keys.activeSelf(), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(Currencies, CurrencyLayoutTest,
                         ::testing::Values(CurrencyCase{CurrencyTypeEnum::NoCurrency, false, false},
                                           CurrencyCase{CurrencyTypeEnum::Coins, true, false},
                                           CurrencyCase{CurrencyTypeEnum::Keys, false, true},
                                           CurrencyCase{CurrencyTypeEnum::CoinsAndKeys, true, true}),
                         [](const ::testing::TestParamInfo<CurrencyCase>& info) {
                             // The two flags together name the case, as in CoinsNoKeys. This works
                             // while no two currencies share the same pair of flags.
                             return std::string(info.param.coins ? "Coins" : "NoCoins") +
                                    (info.param.keys ? "Keys" : "NoKeys");
                         });

// `videos` tells whether a rewarded video is on offer, `coins` the balance expected afterwards,
// and `notice` the animator state of the no-video notice right after the tap.
struct FreeCoinsCase {
    const char* name;
    bool videos;
    int coins;
    const char* notice;
};

class FreeCoinsTest : public GuiTest, public ::testing::WithParamInterface<FreeCoinsCase> {};

TEST_P(FreeCoinsTest, TheVideoGrantsTheCoinsAndWithoutOneTheNoticeShows) {
    if (GetParam().videos) UseReadyVideos();
    LoadScene();
    if (GetParam().videos) {
        // A ready video still takes some frames to become available. Tapping earlier would test
        // the case without a video under the wrong name.
        ASSERT_TRUE(engine.RunUntil([] { return OmbrixAdsManager::RewardedAdsIsAvailable(); }, 200));
    }
    Tap("Canvas/MainScreen/Content/FreeCoinsButton");
    // Read before more time passes, because the notice is an animation and NotEnoughShow is its
    // state only while it plays.
    EXPECT_EQ(State("Canvas/MainScreen/Content/FreeCoinsButton/NoAdsFreeGold"), GetParam().notice);
    // Leaves time for the video to end and the coins to arrive, so that balance, stored value and
    // counter can be compared at rest.
    RunSeconds(1.5f);
    EXPECT_EQ(game().CoinsCount, GetParam().coins);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("coins"), GetParam().coins);
    EXPECT_EQ(TextOf(COINS_TEXT), std::to_string(GetParam().coins));
    // The flight starts at the button the player pressed.
    EXPECT_EQ(gui().coinsSpawnPos.get(), &Ui("Canvas/MainScreen/Content/FreeCoinsButton").transform());
}

INSTANTIATE_TEST_SUITE_P(Videos, FreeCoinsTest,
                         ::testing::Values(FreeCoinsCase{"VideoReady", true, 100, "NotEnoughIdle"},
                                           FreeCoinsCase{"NoVideo", false, 0, "NotEnoughShow"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuiTest, BuyingNoAdsShowsTheLoaderUntilTheStoreAnswersThenRemovesTheButtonAndBackdrop) {
    // The banner backdrop is visible under this provider, which gives the purchase something to
    // remove.
    config().CurrentAdsProvider = AdsProvider::MoPub;
    LoadScene();
    EXPECT_TRUE(Ui("Canvas/BannersBG").activeSelf());
    Tap("Canvas/MainScreen/Content/NoAdsButton");
    EXPECT_TRUE(Ui("Canvas/Loader").activeSelf());
    RunSeconds(1.5f);
    EXPECT_FALSE(Ui("Canvas/Loader").activeSelf());
    EXPECT_TRUE(game().NoAds);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("noads"), 1);
    EXPECT_FALSE(Ui("Canvas/MainScreen/Content/NoAdsButton").activeSelf());
    EXPECT_FALSE(Ui("Canvas/BannersBG").activeSelf());
}

TEST_F(GuiTest, BuyingNoAdsAgainAfterOwningItDoesNothing) {
    platform::PlayerPrefs::SetInt("noads", 1);
    LoadScene();
    EXPECT_FALSE(Ui("Canvas/MainScreen/Content/NoAdsButton").activeSelf());
    // Called directly because an owner has no button left to tap. The loader staying off shows
    // that no second purchase was begun.
    gui().BuyNoAds();
    EXPECT_FALSE(Ui("Canvas/Loader").activeSelf());
}

}  // namespace

// Under another device language the screens show the shipped translations.
TEST_F(GuiTest, TheScreensShowTheDeviceLanguagesTexts) {
    // Set before the scene loads, so the texts come up in German from the start.
    platform::Device::OverrideSystemLanguage(platform::SystemLanguage::German);
    LoadScene();
    EXPECT_EQ(TextOf("Canvas/MainScreen/Content/TapToPlay"), "TIPPEN ZUM SPIELEN");
    StartLevel();
    for (int i = 0; i < 3; ++i) game().IncreaseCoins(false);
    WinLevel();
    // The number is filled into the translated line, so this checks the German words and the place
    // of the figure together.
    EXPECT_EQ(TextOf("Canvas/WinWindow/Content/RewardText"), "BELOHNUNG: 6");
    EXPECT_EQ(TextOf("Canvas/ResultInfo/Content/BestScore"), "BESTWERT: 0");
}
