/*
 * Chooses the button an autoplay run presses next in the daily, ads chest, prize machine and
 * customise windows, and counts what those windows gave. Each call to Decide looks up the windows,
 * lets Observe compare the game with what the previous call remembered, waits out ads and recent
 * presses, and then asks the handler of the window that is up. Handlers rely on the flags Observe
 * has just set, and Observe in turn reads marks the handlers leave when they press. Nothing is
 * pressed here: the chosen button goes back to the caller.
 */
#include "app/reward_windows_driver.h"

#include <initializer_list>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/game_manager.h"
#include "gui/gui_controller.h"
#include "gui/window_rules.h"
#include "platform/anim/animator.h"
#include "platform/object/game_object.h"
#include "platform/object/scene_manager.h"
#include "platform/random/random.h"
#include "platform/sdk/ad_network.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event_system.h"
#include "rewards/ads_chests_window_controller.h"
#include "rewards/customize_window_controller.h"
#include "rewards/daily_window_controller.h"
#include "rewards/prize_component.h"
#include "rewards/prize_machine_controller.h"
#include "rewards/prize_machine_window_controller.h"

using namespace platform;

namespace {

// The coin day's claim without a video, beside the multiplied one in the daily window's buttons.
constexpr std::string_view kPlainClaimButton = "ClaimButton";
// States in which the machine window counts as up. The hiding states are left out, so the opening
// ends as soon as the window starts to hide.
const std::initializer_list<std::string_view> kMachineShownStates = {
    "ShowMain", "MainIdle", "SwitchMainToAds", "AdsIdle", "SwitchAdsToMain"};
// While the view is in one of these, PrizeMachine waits instead of choosing a button.
const std::initializer_list<std::string_view> kMachineMovingStates = {
    "ShowMain", "SwitchMainToAds", "SwitchAdsToMain", "HideMain", "HideAds"};

// A press at the button's centre would land on it now.
bool Pressable(const Button* button) {
    // Accepting null lets callers pass a lookup's result straight in.
    if (!button || !button->isActiveAndEnabled() || !button->IsInteractable()) return false;
    UiEventSystem* events = button->gameObject().scene().FindSystem<UiEventSystem>();
    // A scene without an event system makes every button unpressable.
    return events && window_rules::TapReaches(*events, *button);
}

const Button* ButtonOf(const Ref<GameObject>& object) {
    return object ? object->GetComponent<Button>() : nullptr;
}

bool IsCloseButton(const Button& button, const GuiController& gui) {
    for (const Ref<Button>& close : gui.WindowCloseButtons) {
        if (close.get() == &button) return true;
    }
    return false;
}

// Counts a window's opening when it starts to show.
void CountOpening(bool up, bool& wasUp, int& openings) {
    if (up && !wasUp) ++openings;
    wasUp = up;
}

// Searches only while the ref is empty, so a window that turns up later is still found and a found
// one costs no further search.
template <class T>
void FindOnce(Ref<T>& ref) {
    if (!ref) ref = FindObjectOfType<T>(true);
}

}  // namespace

void RewardTally::AddTo(nlohmann::ordered_json& line) const {
    // nlohmann reads a braced list of pairs that each start with a string as an object, so these
    // four counts nest under one key.
    line["windowsOpened"] = {{"dailies", dailiesOpened},
                             {"adsChests", adsChestsOpened},
                             {"prizeMachine", prizeMachinesOpened},
                             {"customise", customiseOpened}};
    line["dailiesClaimed"] = dailiesClaimed;
    line["multipliedDailies"] = multipliedDailies;
    line["adsChestsTaken"] = adsChestsTaken;
    line["prizeChestsOpened"] = prizeChestsOpened;
    line["keyVideos"] = keyVideos;
    line["skinsBought"] = skinsBought;
    line["skinsWorn"] = skinsWorn;
}

void RewardWindowsDriver::FindWindows() {
    FindOnce(_daily);
    FindOnce(_adsChest);
    FindOnce(_machineWindow);
    FindOnce(_machine);
    FindOnce(_garage);
}

// Counts changes between calls, not states, so a window that stays open is counted once. It also
// runs while an ad is up or a press settles, since Decide calls it before those waits.
void RewardWindowsDriver::Observe(const GameManager& gameManager, const GuiController& gui) {
    const FullScreenAd* ad = AdNetwork::FullScreenOnScreen();
    // Stays set after the ad closes, until Daily clears it at its next claim press; that is how a
    // day's advance is later credited to a video.
    if (ad && ad->kind == AdKind::Rewarded) _rewardedSinceClaimPress = true;

    // Zero means no day has been noted: the first call takes the current one as its base, so a
    // profile that starts on day 5 counts no claims until day 6.
    if (_lastDay == 0) _lastDay = gameManager.CurrentDay;
    if (gameManager.CurrentDay > _lastDay) {
        _tally.dailiesClaimed += gameManager.CurrentDay - _lastDay;
        if (_rewardedSinceClaimPress) ++_tally.multipliedDailies;
        // Makes Daily draw a new starting button for the next claim.
        _claimAttempts = 0;
    }
    _lastDay = gameManager.CurrentDay;
    CountOpening(window_rules::IsInState(gui.DailiesAnim.get(), SHOW_WINDOW_STATE), _dailyUp,
                 _tally.dailiesOpened);
    CountOpening(window_rules::IsInState(gui.SkinsAnim.get(), SHOW_WINDOW_STATE), _customiseUp,
                 _tally.customiseOpened);
    const bool purchaseShown = _garage && _garage->PurchaseBeingShown();
    if (purchaseShown && !_purchaseShown) ++_tally.skinsBought;
    // The showing has ended. The list having grown past the size Garage noted before its press
    // confirms the purchase, and the new skin is taken from the end of the list.
    if (!purchaseShown && _purchaseShown && gameManager.UnlockedSkins.size() > _ownedBeforePurchase)
        _boughtSkin = gameManager.UnlockedSkins.back();
    _purchaseShown = purchaseShown;
    // A negative last skin means none has been noted yet. Changes made while the window is down
    // update the memory without being counted.
    if (_customiseUp && _lastWornSkin >= 0 && gameManager.CurrentSkin != _lastWornSkin) ++_tally.skinsWorn;
    _lastWornSkin = gameManager.CurrentSkin;

    // Copied first because CountOpening overwrites the flag, and the new opening must be
    // recognised afterwards.
    const bool chestWasUp = _adsChestUp;
    CountOpening(_adsChest && window_rules::IsInState(_adsChest->_animator.get(), SHOW_WINDOW_STATE),
                 _adsChestUp, _tally.adsChestsOpened);
    // Each opening allows one video press of its own.
    if (_adsChestUp && !chestWasUp) _adsChestVideoPressed = false;
    // _adsChestUp can be true only if _adsChest was found, so the pointer needs no further test
    // here or in AdsChest; _machineUp covers _machineWindow in the same way.
    const bool prizeShown = _adsChestUp && _adsChest->_tapToContinueButton &&
                            _adsChest->_tapToContinueButton->activeInHierarchy();
    // Counts a prize only if the driver pressed the video button during this opening.
    if (prizeShown && !_adsChestPrizeShown && _adsChestVideoPressed) ++_tally.adsChestsTaken;
    _adsChestPrizeShown = prizeShown;

    const bool machineWasUp = _machineUp;
    CountOpening(
        _machineWindow && window_rules::IsInAnyState(_machineWindow->_animator.get(), kMachineShownStates),
        _machineUp, _tally.prizeMachinesOpened);
    if (_machineUp && !machineWasUp) _lastOpenedChests = _lastKeyVideos = 0;
    if (_machineUp && _machine) {
        // Adds only the growth since the last call: 3 then 4 adds 1. If the machine's count drops,
        // max keeps the tally from shrinking and the lower value becomes the new base.
        _tally.prizeChestsOpened += std::max(0, _machine->OpenedChests() - _lastOpenedChests);
        _tally.keyVideos += std::max(0, _machine->RewardedAdsShownCount() - _lastKeyVideos);
        _lastOpenedChests = _machine->OpenedChests();
        _lastKeyVideos = _machine->RewardedAdsShownCount();
    }
}

// The window checks run in a fixed order, so if two are up the daily one is served before the ads
// chest, then the prize machine, then the garage.
RewardWindowsDriver::Decision RewardWindowsDriver::Decide(GameManager& gameManager, const GuiController& gui,
                                                          bool onMainScreen) {
    FindWindows();
    Observe(gameManager, gui);
    // Nothing under a full-screen ad can be pressed; its answer lands a few frames after it closes.
    if (AdNetwork::FullScreenOnScreen()) {
        // Set again on every call while the ad is up, so the countdown starts only once it has
        // closed.
        _settle = SettleFrames;
        return {true, nullptr};
    }
    if (_settle > 0) {
        --_settle;
        return {true, nullptr};
    }
    if (_dailyUp) return Daily();
    if (_adsChestUp) return AdsChest();
    if (_machineUp) return PrizeMachine(gameManager, gui);
    if (_customiseUp) return Garage(gameManager);
    if (onMainScreen) return GarageEntry(gameManager, gui);
    return {};
}

// The next settleFrames calls to Decide wait, which gives the press time to take effect before
// another choice is made.
RewardWindowsDriver::Decision RewardWindowsDriver::Press(const Button* button, int settleFrames) {
    _settle = settleFrames;
    return {false, button};
}

// Picks among the pressable buttons only, wrapping round: with 3 of them, pick 4 gives index 1. A
// pick must not be negative, or no button would match.
const Button* RewardWindowsDriver::ButtonUnder(const GameObject* root, int pick) {
    if (!root) return nullptr;
    _buttons.clear();
    root->GetComponentsInChildren<Button>(_buttons);
    int pressable = 0;
    for (const Button* button : _buttons) pressable += Pressable(button) ? 1 : 0;
    if (pressable == 0) return nullptr;
    int wanted = pick % pressable;
    for (const Button* button : _buttons) {
        // The short circuit means only pressable buttons use up the count, in step with the loop
        // that counted them.
        if (Pressable(button) && wanted-- == 0) return button;
    }
    return nullptr;
}

// Finds the video button by elimination: a pressable one that neither closes a window nor belongs
// to a chest.
const Button* RewardWindowsDriver::KeyVideoButton(const GuiController& gui) {
    _buttons.clear();
    _machineWindow->gameObject().GetComponentsInChildren<Button>(_buttons);
    for (const Button* button : _buttons) {
        if (Pressable(button) && !IsCloseButton(*button, gui) && !button->GetComponent<PrizeComponent>())
            return button;
    }
    return nullptr;
}

RewardWindowsDriver::Decision RewardWindowsDriver::Daily() {
    if (!_daily) return {};
    // Each claim starts from a random one of its buttons, presses it again a little later while it
    // gives nothing (the multiplied claim before a video has loaded), then tries the next.
    if (_claimAttempts == 0) _claimOffset = Random::Range(0, 2);
    // With an offset of 1 and, say, 3 presses per button, attempts 0 to 2 give pick 1 and attempts
    // 3 to 5 give pick 2, which ButtonUnder wraps to the first of two buttons.
    const int pick = _claimOffset + _claimAttempts / ClaimPressesPerButton;
    const Button* claim = ButtonUnder(_daily->OneButtonGroup.get(), pick);
    // When videos are declined the choice narrows to the plain claim, because a random pick could
    // land on the multiplied one.
    if (!claim) claim = TakesVideoOffers ? ButtonUnder(_daily->ButtonsGroup.get(), pick) : PlainClaim();
    if (!claim) return {};
    ++_claimAttempts;
    // Cleared just before the press, so an ad seen earlier is not credited to this claim.
    _rewardedSinceClaimPress = false;
    return Press(claim, ClaimRetryFrames);
}

const Button* RewardWindowsDriver::PlainClaim() const {
    const GameObject* group = _daily->ButtonsGroup.get();
    const Transform* plain = group ? group->transform().Find(kPlainClaimButton) : nullptr;
    const Button* claim = plain ? plain->gameObject().GetComponent<Button>() : nullptr;
    return Pressable(claim) ? claim : nullptr;
}

RewardWindowsDriver::Decision RewardWindowsDriver::AdsChest() {
    const Button* video = ButtonOf(_adsChest->_adsButton);
    // After its one press in an opening the driver has nothing more to choose here; Observe lifts
    // the mark at the next opening.
    if (!TakesVideoOffers || _adsChestVideoPressed || !Pressable(video)) return {};
    _adsChestVideoPressed = true;
    return Press(video, SettleFrames);
}

RewardWindowsDriver::Decision RewardWindowsDriver::PrizeMachine(const GameManager& gameManager,
                                                                const GuiController& gui) {
    const Animator* view = _machineWindow->_animator.get();
    if (window_rules::IsInAnyState(view, kMachineMovingStates)) return {true, nullptr};
    if (window_rules::IsInState(view, "AdsIdle")) {
        // One video per stay in this state. The mark is cleared below, once the view is neither
        // moving nor in AdsIdle.
        const Button* video = _keyVideoPressed || !TakesVideoOffers ? nullptr : KeyVideoButton(gui);
        if (!video) return {};
        _keyVideoPressed = true;
        return Press(video, SettleFrames);
    }
    _keyVideoPressed = false;
    if (gameManager.KeysCount + gameManager.AdsKeysCount <= 0) return {};
    // An interactable button marks a chest as still closed, while Pressable also needs a tap to
    // reach it. Comparing the two counts tells "none left" from "covered for now".
    int closed = 0;
    int pressable = 0;
    for (const Ref<PrizeComponent>& chest : _machineWindow->_prizeComponents) {
        const Button* button = chest ? chest->Button.get() : nullptr;
        if (!button || !button->IsInteractable()) continue;
        ++closed;
        pressable += Pressable(button) ? 1 : 0;
    }
    if (closed == 0) return {};
    // Closed chests under the blocker: one is opening.
    if (pressable == 0) return {true, nullptr};
    int wanted = Random::Range(0, pressable);
    for (const Ref<PrizeComponent>& chest : _machineWindow->_prizeComponents) {
        const Button* button = chest ? chest->Button.get() : nullptr;
        // Repeats the tests of the counting loop, so the drawn index refers to the same chests.
        if (button && button->IsInteractable() && Pressable(button) && wanted-- == 0)
            return Press(button, SettleFrames);
    }
    return {};
}

RewardWindowsDriver::Decision RewardWindowsDriver::GarageEntry(GameManager& gameManager,
                                                               const GuiController& gui) {
    if (_garageVisited || !gui.IsMainScreenShown()) return {};
    // Without the coins for a skin, or a common skin left to unlock, the visit is marked as done
    // without opening the window.
    if (gameManager.CoinsCount < gameManager.GetCurrentSkinCost(false) ||
        gameManager.GetLockedCommonSkins().empty()) {
        _garageVisited = true;
        return {};
    }
    const Button* entry = ButtonOf(gui.SkinsButton);
    if (!Pressable(entry)) {
        // The main screen is still fading in; a button that stays covered is given up on.
        if (++_garageEntryWaits > EntryWaitFrames) _garageVisited = true;
        // On the call that exceeds the limit the first field turns false, so the wait ends with
        // it.
        return {!_garageVisited, nullptr};
    }
    _garageVisited = true;
    return Press(entry, SettleFrames);
}

RewardWindowsDriver::Decision RewardWindowsDriver::Garage(const GameManager& gameManager) {
    if (!_garage) return {};
    // The selector is still blinking towards the bought skin.
    if (_garage->PurchaseBeingShown()) return {true, nullptr};
    if (_boughtSkin >= 0) {
        const int bought = _boughtSkin;
        // Cleared before the attempt, so wearing is tried once; if the skin is already on or its
        // button is covered, the code goes on to the next purchase.
        _boughtSkin = -1;
        const Button* wear = _garage->SkinButtonFor(bought);
        if (gameManager.CurrentSkin != bought && Pressable(wear)) return Press(wear, SettleFrames);
    }
    const Button* buy = _garage->BuyButton();
    if (!_garage->CanBuy() || !Pressable(buy)) return {};
    // Noted before the press, as Observe needs the old size to see that the list grew.
    _ownedBeforePurchase = gameManager.UnlockedSkins.size();
    return Press(buy, SettleFrames);
}
