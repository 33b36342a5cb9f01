// CustomizeWindowController: the customise window (garage). It shows the skin catalogue as pages of
// SkinButtons (one page per ten skin indexes: 10-19 page 0) over the 3D preview of the selected
// car, sells a random locked Common skin of the current page for coins, shows the panel of their
// source instead of the buy button on pages of skins that are not sold, and keeps a colour panel
// of three swatches whose further colours a rewarded video unlocks.
//
// The random purchase takes the coins and stores the won skin as owned and worn before the
// selector shows anything: the selector routine then blinks over the page's locked buttons
// (two shuffled passes and the winner, 0.1 s a step) and the winner's triple blink wears it.
// Until then the winner's button still looks locked and the buy button stays disabled; closing
// the window (ShowHideDetails(false)) wears it at once.
//
// The GUI controller opens and closes the window (CustomizeScreenLink), SkinsController sets up
// its buttons and keeps them up to date (CustomizeWindowLink). Main thread only.
//
// Press points for drivers (autoplay, tests): each is a Button whose RectTransform centre a finger
// taps (UiEventSystem::ScreenPointOf / Tap); each counts only while it is active in the hierarchy
// and interactable.
//   BuyButton()                 buys a random locked skin of the current page; pressable while the
//                               page sells skins and no purchase is being shown (PurchaseBeingShown)
//   SkinButtonFor(skinIndex)    wears an owned skin; only the current page's buttons are on
//                               screen (ShowPageOf sends the pages there, as a swipe would)
//   ColorSwatch(1..3)           wears an unlocked colour
//   NewColorButton()            watches a video for the next colour
// CanBuy() tells whether a press of the buy button would buy now; CurrentPrice() is its price.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/audio_clips_enum.h"
#include "gui/gui_links.h"
#include "platform/anim/animator.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "platform/object/object.h"
#include "platform/routine/routine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/paged_scroll_view.h"
#include "platform/ui/selectable.h"
#include "rewards/customize_window_link.h"
#include "rewards/skin_button.h"
#include "rewards/skin_uniqueness.h"

class SkinsConfigurationPreset;

class CustomizeWindowController : public platform::Component,
                                  public CustomizeWindowLink,
                                  public CustomizeScreenLink {
public:
    // Passes of the selector over the page's locked buttons before the winner.
    static constexpr int MAX_RANDOM_ANIMATION_ITERATION = 2;
    static constexpr float SELECTOR_STEP_SECONDS = 0.1f;
    static constexpr const char* SHOW_COLOR_STATE = "ShowNewColor";
    static constexpr const char* IDLE_COLOR_STATE = "IdleNewColor";
    static constexpr const char* HIDE_COLOR_STATE = "HideNewColor";
    static constexpr const char* IDLE_HIDED_COLOR_STATE = "IdleNewColorHided";
    static constexpr const char* NOT_ENOUGH_SHOW_STATE = "NotEnoughShow";
    static constexpr const char* ADS_REWARD_FORMAT = "+{0}";

    // Every skin button; positions in this list identify buttons in the random selector.
    std::vector<platform::Ref<SkinButton>> SkinButtons;
    platform::Ref<platform::Button> UnlockRandomButton;
    platform::Ref<platform::Text> SkinCostText;
    // Label of the window's free-coins button.
    platform::Ref<platform::Text> AdsRewardText;
    platform::Ref<platform::PagedScrollView> Pages;
    platform::Ref<platform::Animator> NotEnoughCoins;
    // Buy button and price (pages of Common skins) and the source panels of the other pages.
    platform::Ref<platform::GameObject> ButtonsGroup;
    platform::Ref<platform::GameObject> PrizeMachineGroup;
    platform::Ref<platform::GameObject> SurpriseChestGroup;
    platform::Ref<platform::GameObject> AccumulationGroup;
    // The preview display area: the preview camera's picture of the garage's model is shown in its
    // rectangle.
    platform::Ref<platform::GameObject> PreviewObj;
    platform::Ref<platform::Animator> NewColorButtonAnimator;
    platform::Ref<platform::Image> FirstColor;
    platform::Ref<platform::Image> SecondColor;
    platform::Ref<platform::Image> ThirdColor;
    // Lock overlays of the swatches: shown while that colour is locked.
    platform::Ref<platform::GameObject> FirstColorLock;
    platform::Ref<platform::GameObject> SecondColorLock;
    platform::Ref<platform::GameObject> ThirdColorLock;
    // Marks of the swatches, in colour order: the worn colour's is shown.
    std::vector<platform::Ref<platform::GameObject>> ColorWornMarks;
    int CurrentSelectedSkin = 10;

    // ---- CustomizeWindowLink (SkinsController) ----
    void InitializeFromPreset(const SkinsConfigurationPreset& preset) override;
    void UpdateAllButtons() override;
    // CurrentSelectedSkin, and the colour panel filled for that skin.
    void SetCurrentSelectedSkin(int skinIndex) override;
    std::optional<int> GenerateRandomSkinIndexForChest() override;

    // ---- CustomizeScreenLink (GUI) ----
    void InitializeSkinsPages() override;
    // Price, source panel and buy button of a page; -1 is the current page.
    void UpdateUnlockButtonState(int panel) override;
    void ShowHideDetails(bool show) override;
    void OpenStartPage() override;

    // ---- buttons of the window ----
    void UnlockRandomSkin();
    void SelectSkin(int skinIndex);
    void SelectSkin(int skinIndex, const std::string& firstColor, const std::string& secondColor,
                    const std::string& thirdColor, bool firstColorUnlocked, bool secondColorUnlocked,
                    bool thirdColorUnlocked);
    void SelectColor(int index);
    void UnlockNextColor();
    void OnUnlockNextColorSuccess();

    // ---- pages ----
    // Positions in SkinButtons of the page's buttons of not-owned Common skins.
    std::vector<int> GetLockedSkinsOnPage(int panel) const;
    bool IsEliteSkinsPage(int panel) const;
    // Uniqueness of the page's first button (list order); Common for a page without buttons.
    SkinUniqueness GetPageUniqueness(int panel) const;

    // ---- the purchase being shown ----
    // A purchase was stored and the selector has not yet shown its skin.
    bool PurchaseBeingShown() const { return _purchaseShown >= 0; }
    bool IsPurchaseBeingShown(int skinIndex) const {
        return _purchaseShown >= 0 && _purchaseShown == skinIndex;
    }
    // Called as the winner is shown: true (and the purchase is done) when skinIndex is the winner.
    bool TakePurchaseShown(int skinIndex);
    // Buttons in the order the running or last selector blinks them (positions in SkinButtons).
    const std::vector<int>& SelectorSequence() const { return _sequence; }

    // ---- for drivers ----
    platform::Button* BuyButton() const { return UnlockRandomButton.get(); }
    platform::Button* SkinButtonFor(int skinIndex) const;
    platform::Button* ColorSwatch(int index) const;
    platform::Button* NewColorButton() const;
    void ShowPageOf(int skinIndex);
    // The current page sells a locked skin, the coins suffice and no purchase is being shown.
    bool CanBuy() const;
    int CurrentPrice() const;

    // The effects channel, when the scene has one.
    static void PlayClip(AudioClipsEnum clip);

    void Awake() override;

private:
    int PageOrCurrent(int panel) const;
    SkinButton* ButtonAt(int position) const;
    platform::Routine SelectorRoutine();
    // Builds _sequence over the page's locked buttons: shuffled passes, then the winner last.
    void BuildSelectorSequence(std::vector<int> candidates);
    // Records the won skin as owned and worn in the profile (stored) without showing it yet.
    void StorePurchase(int skinIndex);
    // Shows a purchase whose selector was cut short, at once.
    void FinishPurchaseShown();
    // The colour panel for a skin from the profile's colour states.
    void FillColorPanel(int skinIndex);

    std::vector<int> _sequence;
    platform::RoutineHandle _selector;
    // Skin index of the purchase being shown, or -1.
    int _purchaseShown = -1;
};
