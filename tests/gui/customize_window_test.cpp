// The shipped customise window: a player opens it, pages through the catalogue, wears owned
// skins, buys a random skin of a page (the selector's blinks, the price, the coins) and unlocks
// colours with videos. A purchase is stored before its selector shows it.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "gui/gui_controller.h"
#include "gui/gui_fixture.h"
#include "platform/anim/animator.h"
#include "platform/object/game_object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/player_prefs.h"
#include "platform/time/time.h"
#include "platform/ui/graphic.h"
#include "rewards/customize_window_controller.h"
#include "rewards/skins_controller.h"

using platform::PlayerPrefs;

namespace {

constexpr const char* WINDOW = "Canvas/SkinsWindow/Content";
// A std::string, so that child names such as "/Price" can be appended with +.
const std::string BUY = std::string(WINDOW) + "/ButtonsGroup/BuyButton";

// Builds the path of a skin's button from its catalogue index, which is not its position in
// SkinButtons; SkinPage gives the page panel.
std::string SkinPath(int skinIndex) {
    return std::string(WINDOW) + "/Pages/Content/Page" + std::to_string(SkinPage(skinIndex)) + "/Skin" +
           std::to_string(skinIndex);
}

// One step of the selector: the button (position in SkinButtons) that blinked, and when.
struct SelectorStep {
    int position = 0;
    // True for the closing triple blink that marks the winner, false for the single blinks of the
    // passes.
    bool triple = false;
    // The clock at the frame in which the blink was first seen, so it is exact only to one frame.
    float time = 0;
};

class CustomizeWindowTest : public GuiTest {
protected:
    // Looked up on every call, because LoadScene builds a new scene and a kept reference would
    // still point into the old one.
    CustomizeWindowController& window() {
        return *gui().CustomizeUiController.As<CustomizeWindowController>();
    }

    // Loads the scene on fresh saved data with these skins owned (10 worn) and these coins, and
    // opens the window.
    void OpenWith(std::vector<int> owned, int coins) {
        // The order matters. The store is emptied before the scene reads it, the skins and coins
        // are set after loading so that loading does not replace them, and the window opens last
        // so that it shows them.
        PlayerPrefs::DeleteAll();
        LoadScene();
        game().UnlockedSkins = std::move(owned);
        game().CoinsCount = coins;
        gui().ShowHideSkins(true);
        RunSeconds(0.5f);
    }

    bool Shown(const std::string& path) { return Ui(path).activeInHierarchy(); }

    // Runs the frames of `seconds` and notes every blink that starts, in order.
    std::vector<SelectorStep> WatchSelector(float seconds) {
        std::vector<SelectorStep> steps;
        // Holds each button's state from the previous look. It starts empty, so a blink that is
        // already running at the first look counts as a new one.
        std::map<int, platform::AnimatorStateInfo> last;
        const float end = platform::Time::time() + seconds;
        // The buttons are looked at before the first frame runs, so a blink that began with the
        // tap is not missed.
        do {
            for (int position = 0; position < static_cast<int>(window().SkinButtons.size()); ++position) {
                const platform::AnimatorStateInfo now =
                    window().SkinButtons[position]->SelectorAnimator->GetCurrentAnimatorStateInfo(0);
                const bool blink = now.IsName(SkinButton::BLINK_STATE);
                const bool triple = now.IsName(SkinButton::TRIPPLE_BLINK_STATE);
                const auto before = last.find(position);
                // A button can end one pass and begin the next, so it blinks twice without
                // changing state. The only trace is that its progress falls back, for example from
                // 0.8 to 0.1.
                const bool restarted = before != last.end() && before->second.name == now.name &&
                                       now.normalizedTime < before->second.normalizedTime;
                const bool entered = before == last.end() || before->second.name != now.name;
                if ((blink || triple) && (entered || restarted))
                    steps.push_back({position, triple, platform::Time::time()});
                // Stored after the comparison, since the tests above need the previous look.
                last[position] = now;
            }
            engine.Frame();
        } while (platform::Time::time() < end);
        return steps;
    }

    // Turns a catalogue index into a position in SkinButtons, or -1 if no button has that skin.
    // Most callers use the result as an index directly, so they must ask for a skin that has a
    // button.
    int PositionOf(int skinIndex) {
        for (int position = 0; position < static_cast<int>(window().SkinButtons.size()); ++position)
            if (window().SkinButtons[position]->SkinIndex == skinIndex) return position;
        return -1;
    }
};

TEST_F(CustomizeWindowTest, EveryCatalogueSkinHasItsButtonAndEachPageItsPanel) {
    OpenWith({10}, 0);
    EXPECT_EQ(window().SkinButtons.size(), SkinsController::Instance()->SkinsPreset->Skins.size());
    for (const Skin& skin : SkinsController::Instance()->SkinsPreset->Skins) {
        SCOPED_TRACE(skin.Index);
        const int position = PositionOf(skin.Index);
        // The position is used as an index next, so a missing button has to end the test here.
        ASSERT_GE(position, 0);
        EXPECT_EQ(window().SkinButtons[position]->Uniqueness, skin.Uniqueness);
        EXPECT_EQ(window().SkinButtons[position]->gameObject().transform().parent()->gameObject().name,
                  "Page" + std::to_string(SkinPage(skin.Index)));
    }
    // The window opens on the page of the first locked Common skin, priced by the normal rule.
    EXPECT_EQ(window().Pages->currentPage(), 0);
    EXPECT_EQ(TextOf(BUY + "/Price"), "100");
    EXPECT_TRUE(Shown(SkinPath(10) + "/SelectedBG"));
    EXPECT_TRUE(Shown(SkinPath(11) + "/LockedIcon"));
    EXPECT_FALSE(Ui(SkinPath(11)).GetComponent<platform::Button>()->interactable);
    // The drivers' way back to the main screen is the window's close button.
    EXPECT_EQ(gui().PlainContinueButton(),
              Ui(std::string(WINDOW) + "/CloseButton").GetComponent<platform::Button>());

    const std::string groups[] = {"ButtonsGroup", "PrizeMachineGroup", "SurpriseChestGroup",
                                  "AccumulationGroup"};
    // One entry per page, in page order: the first three pages sell random skins for coins, and
    // the other three each have a group of their own. Exactly one group may be visible on a page.
    const char* shownOnPage[] = {"ButtonsGroup",      "ButtonsGroup",       "ButtonsGroup",
                                 "PrizeMachineGroup", "SurpriseChestGroup", "AccumulationGroup"};
    for (int page = 0; page < 6; ++page) {
        SCOPED_TRACE(page);
        // The window already stands on page 0, so the arrow is tapped only from the second round
        // on.
        if (page > 0) Tap(std::string(WINDOW) + "/NextPage");
        ASSERT_EQ(window().Pages->currentPage(), page);
        for (const std::string& group : groups)
            EXPECT_EQ(Shown(std::string(WINDOW) + "/" + group), group == shownOnPage[page]) << group;
    }
}

TEST_F(CustomizeWindowTest, TheStartPageFollowsTheFirstLockedCommonSkin) {
    LoadScene();
    const std::vector<int> common = SkinsController::Instance()->GetCommonSkinIndexes();
    struct Case {
        std::vector<int> owned;
        int page;
    };
    std::vector<int> streetAndSport(common.begin(), common.begin() + 20);
    // Owning only skin 10 leaves a locked skin on page 0. Owning the first 20 common skins moves
    // the start to page 2. With all of them owned no locked one is left, and page 0 is expected
    // again.
    const Case cases[] = {{{10}, 0}, {streetAndSport, 2}, {common, 0}};
    for (const Case& c : cases) {
        game().UnlockedSkins = c.owned;
        window().CurrentSelectedSkin = 10;
        // Page 4 is none of the expected pages, so each case passes only if OpenStartPage really
        // moves the window.
        window().Pages->GoToPage(4, true);
        window().OpenStartPage();
        EXPECT_EQ(window().Pages->currentPage(), c.page);
    }
}

TEST_F(CustomizeWindowTest, TheSelectorBlinksTwoShuffledPassesThenTheWinner) {
    struct Case {
        std::vector<int> owned;
        std::vector<int> candidates;
    };
    // The first page holds skins 10 to 19, so the owned lists leave one and three candidates: the
    // case without passes and the case with them.
    const Case cases[] = {
        {{10, 11, 12, 13, 14, 15, 16, 17, 18}, {19}},
        {{10, 11, 12, 13, 14, 15, 16}, {17, 18, 19}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.candidates.size());
        OpenWith(c.owned, 0);
        // Coins equal to the price buy, and leave none on the counter.
        game().CoinsCount = game().GetCurrentSkinCost(false);
        // The coin count was set directly in the game, so the counter and the buy button have to
        // be refreshed before the tap.
        gui().UpdateCoins(false);
        Tap(BUY);
        EXPECT_EQ(game().CoinsCount, 0);
        EXPECT_EQ(TextOf("Canvas/Currency/Content/Coins/CoinsCount"), "0");
        // Three candidates give seven blinks at 0.1 s steps, the last about 0.6 s after the first,
        // so 0.9 s covers them all.
        const std::vector<SelectorStep> steps = WatchSelector(0.9f);
        const std::size_t n = c.candidates.size();
        // Two passes over n buttons plus the winner: 3 candidates give 7 steps, while a single
        // candidate gets just the triple blink. The steps are indexed below, so a wrong count ends
        // the test.
        ASSERT_EQ(steps.size(), n == 1 ? 1u : 2 * n + 1);
        std::vector<int> expected;
        for (int skin : c.candidates) expected.push_back(PositionOf(skin));
        // For n = 3 the first pass is steps 0 to 2, the second 3 to 5, and step 6 is the winner.
        // With one candidate the loop is skipped.
        for (std::size_t pass = 0; n > 1 && pass < 2; ++pass) {
            std::vector<int> blinked;
            for (std::size_t i = pass * n; i < (pass + 1) * n; ++i) {
                EXPECT_FALSE(steps[i].triple);
                blinked.push_back(steps[i].position);
            }
            // The order within a pass is random, so it is sorted before comparing. The expected
            // list is not sorted, so the candidates above must be given in ascending button order.
            std::sort(blinked.begin(), blinked.end());
            EXPECT_EQ(blinked, expected) << "each pass blinks every locked button once";
        }
        EXPECT_TRUE(steps.back().triple);
        // The tolerance allows for blinks being noticed only at frame boundaries.
        for (std::size_t i = 1; i < steps.size(); ++i)
            EXPECT_NEAR(steps[i].time - steps[i - 1].time, 0.1f, 0.025f);
        const int winner = window().SkinButtons[steps.back().position]->SkinIndex;
        EXPECT_TRUE(std::find(c.candidates.begin(), c.candidates.end(), winner) != c.candidates.end());

        // The winner is worn only after its triple blink, so the time for that has to pass first.
        RunSeconds(1);
        EXPECT_EQ(game().CurrentSkin, winner);
        EXPECT_TRUE(Shown(SkinPath(winner) + "/SelectedBG"));
        EXPECT_EQ(SkinsController::Instance()->WornCar()->name, "Car_" + std::to_string(winner));
        EXPECT_TRUE(Ui(BUY).GetComponent<platform::Button>()->interactable);
        EXPECT_EQ(TextOf(BUY + "/Price"), std::to_string(game().GetCurrentSkinCost(false)));
    }
}

TEST_F(CustomizeWindowTest, APurchaseIsStoredBeforeTheSelectorShowsIt) {
    OpenWith({10, 11}, 1000);
    // Read before the tap, because the purchase adds an owned skin and the next price may differ.
    const int price = game().GetCurrentSkinCost(false);
    Tap(BUY);
    // Everything the purchase changes is in the store already: a stop now loses nothing.
    ASSERT_TRUE(window().PurchaseBeingShown());
    // The whole sequence is fixed at the moment of purchase, and its last entry is the winner's
    // button position, so the winner is known before any blink.
    const int winner = window().SkinButtons[window().SelectorSequence().back()]->SkinIndex;
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 1000 - price);
    EXPECT_EQ(PlayerPrefs::GetInt("cskin"), winner);
    EXPECT_NE(PlayerPrefs::GetString("skins").find(std::to_string(winner)), std::string::npos);
    EXPECT_FALSE(Ui(BUY).GetComponent<platform::Button>()->interactable);

    // Wearing another skin meanwhile refreshes every button: the winner still looks locked, and a
    // coin refresh does not free the buy button for a second purchase.
    Tap(SkinPath(11));
    gui().UpdateCoins(true);
    EXPECT_TRUE(Shown(SkinPath(winner) + "/LockedIcon"));
    EXPECT_FALSE(Ui(BUY).GetComponent<platform::Button>()->interactable);
    // Called directly, past the disabled button, so the method itself must refuse a second
    // purchase while the first is being shown.
    window().UnlockRandomSkin();
    EXPECT_EQ(game().CoinsCount, 1000 - price);

    // Closing the window before the selector ends wears the winner at once.
    gui().ShowHideSkins(false);
    // No frame runs between closing and these checks, so the winner has to be put on within the
    // closing call. Only the car model is given a moment to change.
    EXPECT_FALSE(window().PurchaseBeingShown());
    EXPECT_EQ(game().CurrentSkin, winner);
    RunSeconds(0.1f);
    EXPECT_EQ(SkinsController::Instance()->WornCar()->name, "Car_" + std::to_string(winner));
}

TEST_F(CustomizeWindowTest, WhatTheBuyButtonIgnores) {
    struct Case {
        const char* what;
        std::vector<int> owned;
        // How far the coins fall below the price. A negative value means a surplus, so -1000
        // leaves 1000 coins more than needed and lack of money cannot be the reason for refusing.
        int coinsShort;
        // Whether the "not enough coins" notice must appear.
        bool notice;
    };
    std::vector<int> street;
    for (int skin = 10; skin < 20; ++skin) street.push_back(skin);
    const Case cases[] = {
        {"a coin short", {10}, 1, true},
        {"a page with every skin owned", street, -1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenWith(c.owned, 0);
        // With all ten skins of the page owned the window opens on another page, so the page under
        // test is chosen explicitly.
        window().ShowPageOf(10);
        game().CoinsCount = game().GetCurrentSkinCost(false) - c.coinsShort;
        const int coins = game().CoinsCount;
        const std::vector<int> owned = game().UnlockedSkins;
        // The method is called without the button, so the result does not depend on whether the
        // button can be pressed.
        window().UnlockRandomSkin();
        // Comparing the match with the flag checks both directions: the notice appears when coins
        // are short and stays away otherwise.
        EXPECT_EQ(State(std::string(WINDOW) + "/NotEnoughCoins") == "NotEnoughShow", c.notice);
        EXPECT_EQ(game().CoinsCount, coins);
        EXPECT_EQ(game().UnlockedSkins, owned);
        EXPECT_FALSE(window().PurchaseBeingShown());
    }
}

TEST_F(CustomizeWindowTest, PressingSkinButtons) {
    // Skin 10 is worn, 12 is owned but not worn, and 13 is locked, which covers the three kinds of
    // button.
    OpenWith({10, 12}, 0);
    // The worn skin's button changes nothing; an owned one is worn with its preview.
    Tap(SkinPath(10));
    EXPECT_EQ(SkinsController::Instance()->WornCar()->name, "Car_10");
    Tap(SkinPath(12));
    EXPECT_EQ(game().CurrentSkin, 12);
    EXPECT_EQ(PlayerPrefs::GetInt("cskin"), 12);
    EXPECT_TRUE(Shown(SkinPath(12) + "/SelectedBG"));
    EXPECT_TRUE(Shown(SkinPath(10) + "/NotSelectedBG"));
    EXPECT_EQ(window().CurrentSelectedSkin, 12);
    // A locked skin's button does nothing.
    Tap(SkinPath(13));
    EXPECT_EQ(game().CurrentSkin, 12);
}

TEST_F(CustomizeWindowTest, VideosUnlockTheNextColoursUntilNoneIsLeft) {
    // The videos are made ready before the scene is loaded.
    UseReadyVideos();
    OpenWith({10}, 0);
    RunSeconds(0.5f);
    const std::string panel = std::string(WINDOW) + "/ColorPanel";
    EXPECT_FALSE(Shown(panel + "/Swatch1/Lock"));
    EXPECT_TRUE(Shown(panel + "/Swatch2/Lock"));
    EXPECT_TRUE(Shown(panel + "/Swatch3/Lock"));
    // The first colour is free, so the videos unlock 2 and then 3. The button must be tappable
    // again before each one.
    for (int color = 2; color <= 3; ++color) {
        SCOPED_TRACE(color);
        ASSERT_TRUE(Tappable(panel + "/NewColorButton/Content"));
        Tap(panel + "/NewColorButton/Content");
        // Gives the video time to finish and the lock time to disappear.
        RunSeconds(2);
        EXPECT_FALSE(Shown(panel + "/Swatch" + std::to_string(color) + "/Lock"));
        EXPECT_TRUE(game().IsColorUnlocked(10, color));
    }
    EXPECT_NE(PlayerPrefs::GetString("skinstates"), "");
    RunSeconds(0.5f);
    EXPECT_EQ(State(panel + "/NewColorButton"), CustomizeWindowController::IDLE_HIDED_COLOR_STATE);
    // A further success with every overlay hidden changes nothing.
    const std::string states = PlayerPrefs::GetString("skinstates");
    // Calls the success handler as if one more video had ended; with no colour left, the stored
    // states must stay as they were.
    window().OnUnlockNextColorSuccess();
    EXPECT_EQ(PlayerPrefs::GetString("skinstates"), states);
}

TEST_F(CustomizeWindowTest, PagesTakeTheirClassFromTheirFirstButton) {
    OpenWith({10}, 0);
    // A PrizeMachine skin among Common ones is no candidate; as the page's first button it makes
    // the page a prize-machine page.
    window().SkinButtons[PositionOf(12)]->Uniqueness = SkinUniqueness::PrizeMachine;
    const std::vector<int> locked = window().GetLockedSkinsOnPage(0);
    // Of the ten skins on the page, 10 is owned and 12 has another class, which leaves 8.
    EXPECT_EQ(locked.size(), 8u);
    EXPECT_EQ(std::count(locked.begin(), locked.end(), PositionOf(12)), 0);
    // Skin 12 is not the first button, so changing its class does not change the page's.
    EXPECT_EQ(window().GetPageUniqueness(0), SkinUniqueness::Common);
    window().SkinButtons[PositionOf(10)]->Uniqueness = SkinUniqueness::PrizeMachine;
    // The class was changed directly on the button, so the groups are updated only by asking for
    // it.
    window().UpdateUnlockButtonState(0);
    EXPECT_TRUE(Shown(std::string(WINDOW) + "/PrizeMachineGroup"));
    EXPECT_FALSE(Shown(std::string(WINDOW) + "/ButtonsGroup"));
}

TEST_F(CustomizeWindowTest, TheChestSkinIsALockedPrizeMachineSkinWithAButton) {
    LoadScene();
    std::vector<int> prizeSkins;
    for (const Skin& skin : SkinsController::Instance()->GetSkins(SkinUniqueness::PrizeMachine))
        prizeSkins.push_back(skin.Index);
    // With every prize skin owned there is nothing to choose, and the result must be empty.
    game().UnlockedSkins = prizeSkins;
    EXPECT_EQ(window().GenerateRandomSkinIndexForChest(), std::nullopt);
    // Removes the skin by value, so exactly one prize skin is locked and the random choice has a
    // single possible result. The catalogue needs at least four prize skins for this index.
    std::erase(game().UnlockedSkins, prizeSkins[3]);
    EXPECT_EQ(window().GenerateRandomSkinIndexForChest(), prizeSkins[3]);
}

}  // namespace

TEST_F(CustomizeWindowTest, AChosenColourPaintsTheCarAndThePreviewAndIsWornAfterARelaunch) {
    UseReadyVideos();
    OpenWith({10}, 0);
    const std::string panel = std::string(WINDOW) + "/ColorPanel";
    const Skin& skin = *SkinsController::Instance()->FindSkin(10);
    // Swatches are numbered from 1 and Colors from 0, so swatch 2 paints Colors[1]. The count is
    // checked first because the entries are indexed below.
    ASSERT_EQ(skin.Colors.size(), 3u);
    // The swatches show the colours they paint.
    for (int color = 1; color <= 3; ++color)
        EXPECT_EQ(Ui(panel + "/Swatch" + std::to_string(color)).GetComponent<platform::Image>()->color,
                  skin.Colors[color - 1].Body);

    // Reads which swatches carry the worn mark, in swatch order, so one comparison shows that
    // exactly one is marked.
    auto wornMarks = [&] {
        std::vector<bool> shown;
        for (int color = 1; color <= 3; ++color)
            shown.push_back(Ui(panel + "/Swatch" + std::to_string(color) + "/Worn").activeInHierarchy());
        return shown;
    };
    EXPECT_EQ(wornMarks(), (std::vector<bool>{true, false, false}));
    Tap(panel + "/NewColorButton/Content");
    RunSeconds(2);
    // The colour has to be unlocked by the video above before it can be worn by tapping its
    // swatch.
    Tap(panel + "/Swatch2");
    EXPECT_EQ(wornMarks(), (std::vector<bool>{false, true, false}));
    auto bodyColors = [](const platform::GameObject* car) {
        std::vector<platform::Color> colors;
        std::vector<platform::MeshRenderer*> renderers;
        // A missing car gives an empty list, so `wears` answers false for it. Hidden renderers are
        // included.
        if (car) car->GetComponentsInChildren<platform::MeshRenderer>(renderers, true);
        for (const platform::MeshRenderer* renderer : renderers) colors.push_back(renderer->color);
        return colors;
    };
    // True if at least one renderer has exactly this colour; parts such as the wheels may have
    // others.
    auto wears = [&](const platform::GameObject* car, const platform::Color& body) {
        const std::vector<platform::Color> colors = bodyColors(car);
        return std::count(colors.begin(), colors.end(), body) > 0;
    };
    SkinsController& skins = *SkinsController::Instance();
    // Taken after the swatch was tapped, so that it is the preview that belongs to the new colour.
    const platform::GameObject* preview = &skins.PreviewRootObj->GetChild(0)->gameObject();
    EXPECT_TRUE(wears(skins.WornCar(), skin.Colors[1].Body));
    EXPECT_FALSE(wears(skins.WornCar(), skin.Colors[0].Body));
    EXPECT_TRUE(wears(preview, skin.Colors[1].Body));

    // A new launch on the same saved data wears the same colour.
    LoadScene();
    // LoadScene is called without OpenWith, which would empty the store. The controller is fetched
    // again because `skins` belongs to the scene before the relaunch.
    EXPECT_TRUE(wears(SkinsController::Instance()->WornCar(), skin.Colors[1].Body));
    EXPECT_FALSE(wears(SkinsController::Instance()->WornCar(), skin.Colors[0].Body));
}
