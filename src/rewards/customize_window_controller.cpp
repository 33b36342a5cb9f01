/*
 * Runs the skin shop window: its pages of skin buttons, the purchase of a random skin and the
 * colour panel of the selected skin. A purchase is paid and stored at once by UnlockRandomSkin,
 * while SelectorRoutine only plays the blinks that lead to the winner. Until the winner is shown,
 * _purchaseShown holds its skin index, which blocks another purchase and lets FinishPurchaseShown
 * cut the show short. Colour changes end in FillColorPanel, which redraws the swatches, locks and
 * worn marks from the stored state. Some lists hold positions in SkinButtons and others hold skin
 * indices, and the two must not be mixed.
 */
#include "rewards/customize_window_controller.h"

#include <utility>

#include "ads/ombrix_ads_manager.h"
#include "core/common_game_config.h"
#include "core/game_manager.h"
#include "core/list_shuffler.h"
#include "feedback/audio_manager.h"
#include "gui/window_rules.h"
#include "platform/random/random.h"
#include "platform/reflect/registry.h"
#include "platform/store/player_prefs.h"
#include "rewards/skins_configuration_preset.h"
#include "rewards/skins_controller.h"

using platform::Button;
using platform::GameObject;

VANTOR_REGISTER_COMPONENT(CustomizeWindowController) {
    type.Field("SkinButtons", &CustomizeWindowController::SkinButtons);
    type.Field("UnlockRandomButton", &CustomizeWindowController::UnlockRandomButton);
    type.Field("SkinCostText", &CustomizeWindowController::SkinCostText);
    type.Field("AdsRewardText", &CustomizeWindowController::AdsRewardText);
    type.Field("Pages", &CustomizeWindowController::Pages);
    type.Field("NotEnoughCoins", &CustomizeWindowController::NotEnoughCoins);
    type.Field("ButtonsGroup", &CustomizeWindowController::ButtonsGroup);
    type.Field("PrizeMachineGroup", &CustomizeWindowController::PrizeMachineGroup);
    type.Field("SurpriseChestGroup", &CustomizeWindowController::SurpriseChestGroup);
    type.Field("AccumulationGroup", &CustomizeWindowController::AccumulationGroup);
    type.Field("PreviewObj", &CustomizeWindowController::PreviewObj);
    type.Field("NewColorButtonAnimator", &CustomizeWindowController::NewColorButtonAnimator);
    type.Field("FirstColor", &CustomizeWindowController::FirstColor);
    type.Field("SecondColor", &CustomizeWindowController::SecondColor);
    type.Field("ThirdColor", &CustomizeWindowController::ThirdColor);
    type.Field("FirstColorLock", &CustomizeWindowController::FirstColorLock);
    type.Field("SecondColorLock", &CustomizeWindowController::SecondColorLock);
    type.Field("ThirdColorLock", &CustomizeWindowController::ThirdColorLock);
    type.Field("ColorWornMarks", &CustomizeWindowController::ColorWornMarks);
    type.Field("CurrentSelectedSkin", &CustomizeWindowController::CurrentSelectedSkin);
    type.Method("UnlockRandomSkin", &CustomizeWindowController::UnlockRandomSkin);
    type.Method("UpdateUnlockButtonState", &CustomizeWindowController::UpdateUnlockButtonState);
    // SelectSkin has two overloads, and the cast picks the one that takes only an index.
    type.Method("SelectSkin", static_cast<void (CustomizeWindowController::*)(int)>(
                                  &CustomizeWindowController::SelectSkin));
    type.Method("SelectColor", &CustomizeWindowController::SelectColor);
    type.Method("UnlockNextColor", &CustomizeWindowController::UnlockNextColor);
}

namespace {

constexpr int kColors = 3;

// An unset reference is passed over, so a scene may leave out any of these objects.
void SetShown(const platform::Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

bool IsShown(const platform::Ref<GameObject>& object) {
    return object && object->activeSelf();
}

}  // namespace

void CustomizeWindowController::Awake() {
    // A purchase's sequence never outgrows two passes over a page plus the winner.
    _sequence.reserve(static_cast<std::size_t>(MAX_RANDOM_ANIMATION_ITERATION * 10 + 1));
}

void CustomizeWindowController::PlayClip(AudioClipsEnum clip) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(clip);
}

// ---- set-up and refresh ----

void CustomizeWindowController::InitializeFromPreset(const SkinsConfigurationPreset& preset) {
    // Skins and buttons are matched by index, not by place in their lists. Only the first button
    // with a skin's index is set up, and a skin without a button is skipped.
    for (const Skin& skin : preset.Skins) {
        for (const platform::Ref<SkinButton>& button : SkinButtons) {
            if (button && button->SkinIndex == skin.Index) {
                button->Setup(skin);
                break;
            }
        }
    }
}

void CustomizeWindowController::InitializeSkinsPages() {
    for (const platform::Ref<SkinButton>& button : SkinButtons) {
        if (button) button->InitializeSkin(*this);
    }
    if (!AdsRewardText) return;
    const GameManager* manager = GameManager::Instance();
    // Without a game manager the amount comes from a default-built config.
    const int coins = manager ? manager->ActiveConfig().CoinsFromAds : CommonGameConfig{}.CoinsFromAds;
    std::string text = ADS_REWARD_FORMAT;
    // The format must contain the placeholder: if find came back with npos, replace would throw
    // std::out_of_range.
    text.replace(text.find("{0}"), 3, std::to_string(coins));
    AdsRewardText->text = std::move(text);
}

void CustomizeWindowController::UpdateAllButtons() {
    for (const platform::Ref<SkinButton>& button : SkinButtons) {
        if (button) button->UpdateSelection();
    }
}

void CustomizeWindowController::UpdateUnlockButtonState(int panel) {
    // A panel of -1 stands for the page now open, here and in the page queries below.
    const int page = PageOrCurrent(panel);
    if (SkinCostText) {
        GameManager* manager = GameManager::Instance();
        const int price = manager ? manager->GetCurrentSkinCost(IsEliteSkinsPage(page)) : 0;
        SkinCostText->text = std::to_string(price);
    }
    const SkinUniqueness uniqueness = GetPageUniqueness(page);
    // The four tests compare one value with different kinds, so at most one group is left showing.
    SetShown(ButtonsGroup, uniqueness == SkinUniqueness::Common);
    SetShown(PrizeMachineGroup, uniqueness == SkinUniqueness::PrizeMachine);
    SetShown(SurpriseChestGroup, uniqueness == SkinUniqueness::SurpriseChest);
    SetShown(AccumulationGroup, uniqueness == SkinUniqueness::Accumulation);
    // The selector keeps the button disabled until its winner is shown, whatever refreshes the page.
    if (UnlockRandomButton) UnlockRandomButton->interactable = !PurchaseBeingShown();
}

void CustomizeWindowController::ShowHideDetails(bool show) {
    // Hiding the window settles a purchase whose winner is still to come, so the bought skin is
    // put on now and not left waiting for a blink.
    if (!show) FinishPurchaseShown();
    SetShown(PreviewObj, show);
    if (Pages) Pages->gameObject().SetActive(show);
}

void CustomizeWindowController::OpenStartPage() {
    if (!Pages) return;
    GameManager* manager = GameManager::Instance();
    // The window opens at the first common skin still to be won, or at the selected skin once none
    // is locked or there is no manager.
    const std::vector<int> locked = manager ? manager->GetLockedCommonSkins() : std::vector<int>{};
    Pages->GoToPage(SkinPage(locked.empty() ? CurrentSelectedSkin : locked.front()), true);
}

// ---- pages ----

int CustomizeWindowController::PageOrCurrent(int panel) const {
    if (panel != -1) return panel;
    return Pages ? Pages->currentPage() : 0;
}

SkinButton* CustomizeWindowController::ButtonAt(int position) const {
    // Takes a position in SkinButtons, not a skin index. Null means out of range or an empty slot,
    // so callers have to check unless they know the position is filled.
    if (position < 0 || position >= static_cast<int>(SkinButtons.size())) return nullptr;
    return SkinButtons[static_cast<std::size_t>(position)].get();
}

// Returns positions in SkinButtons, ready for ButtonAt. Unique skins are left out because the
// random purchase must not give them away.
std::vector<int> CustomizeWindowController::GetLockedSkinsOnPage(int panel) const {
    const int page = PageOrCurrent(panel);
    std::vector<int> positions;
    for (int position = 0; position < static_cast<int>(SkinButtons.size()); ++position) {
        const SkinButton* button = ButtonAt(position);
        if (button && button->GetPageNumber() == page && !button->IsSkinUnlocked() && !button->IsUniqueSkin())
            positions.push_back(position);
    }
    return positions;
}

bool CustomizeWindowController::IsEliteSkinsPage(int panel) const {
    const int page = PageOrCurrent(panel);
    // One elite button is enough to make the whole page elite, and with it the price of the random
    // purchase.
    for (const platform::Ref<SkinButton>& button : SkinButtons) {
        if (button && button->GetPageNumber() == page && button->IsEliteSkin()) return true;
    }
    return false;
}

SkinUniqueness CustomizeWindowController::GetPageUniqueness(int panel) const {
    const int page = PageOrCurrent(panel);
    // The first button found on the page speaks for all of it, so a page should hold skins of one
    // kind. A page without buttons counts as Common.
    for (const platform::Ref<SkinButton>& button : SkinButtons) {
        if (button && button->GetPageNumber() == page) return button->GetUniqueness();
    }
    return SkinUniqueness::Common;
}

// Unlike GetLockedSkinsOnPage this looks at every page and returns a skin index, not a position.
// It returns nothing once all prize machine skins are unlocked.
std::optional<int> CustomizeWindowController::GenerateRandomSkinIndexForChest() {
    std::vector<int> candidates;
    for (const platform::Ref<SkinButton>& button : SkinButtons) {
        if (button && button->GetUniqueness() == SkinUniqueness::PrizeMachine && !button->IsSkinUnlocked())
            candidates.push_back(button->SkinIndex);
    }
    if (candidates.empty()) return std::nullopt;
    return candidates[static_cast<std::size_t>(
        platform::Random::Range(0, static_cast<int>(candidates.size())))];
}

// ---- the random purchase ----

void CustomizeWindowController::UnlockRandomSkin() {
    PlayClip(AudioClipsEnum::Tap);
    GameManager* manager = GameManager::Instance();
    // One purchase at a time: a second press before the winner shows would pay twice.
    if (!manager || PurchaseBeingShown()) return;
    // Looked up before paying, so a page with nothing left to win takes no coins.
    std::vector<int> candidates = GetLockedSkinsOnPage(-1);
    if (candidates.empty()) return;
    const bool elite = IsEliteSkinsPage(-1);
    if (manager->CoinsCount < manager->GetCurrentSkinCost(elite)) {
        window_rules::Play(NotEnoughCoins.get(), NOT_ENOUGH_SHOW_STATE);
        return;
    }
    // The coins paid and the skin they bought are stored in one commit: a crash keeps both or neither.
    platform::PrefsWriteGroup purchase;
    // Payment and StorePurchase must both stay within the life of the write group above, which
    // ends with this function.
    if (!manager->BuySkin(elite)) return;
    BuildSelectorSequence(std::move(candidates));
    // The winner is the last entry of the sequence, so the sequence has to be built first. The
    // candidates came from filled slots, so ButtonAt cannot return null here.
    StorePurchase(ButtonAt(_sequence.back())->SkinIndex);
    if (UnlockRandomButton) UnlockRandomButton->interactable = false;
    // An earlier selector can still be in its last wait after its purchase was taken. It reads the
    // same _sequence that was just rebuilt, so it must stop before the new one starts.
    StopRoutine(_selector);
    _selector = StartRoutine(SelectorRoutine());
}

// The list is taken by value because it gets shuffled, and it must not be empty, since the winner
// is picked from it. Three candidates and two passes give 3 + 3 + 1 = 7 entries; a single
// candidate gives just the winner.
void CustomizeWindowController::BuildSelectorSequence(std::vector<int> candidates) {
    _sequence.clear();
    if (candidates.size() >= 2) {
        for (int pass = 0; pass < MAX_RANDOM_ANIMATION_ITERATION; ++pass) {
            ListShuffler::Shuffle(candidates);
            _sequence.insert(_sequence.end(), candidates.begin(), candidates.end());
        }
    }
    // The winner is drawn on its own, whatever order the shuffles left, so it can be the same
    // button that blinked just before.
    _sequence.push_back(candidates[static_cast<std::size_t>(
        platform::Random::Range(0, static_cast<int>(candidates.size())))]);
}

void CustomizeWindowController::StorePurchase(int skinIndex) {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    // What UnlockSkin and wearing would store, without the effect and the new car: those wait for
    // the selector's last blink, so a stop in between loses neither the coins nor the skin.
    if (!manager->IsSkinUnlocked(skinIndex)) manager->UnlockedSkins.push_back(skinIndex);
    // The list is saved before the skin is switched, and both happen before the purchase is marked
    // as being shown.
    manager->SaveSkinsList();
    manager->SwitchCurrentSkin(skinIndex, manager->CurrentPlayerController.get());
    // From here until the value returns to -1 the purchase counts as being shown, so
    // UnlockRandomSkin refuses another and UpdateUnlockButtonState keeps the button disabled.
    _purchaseShown = skinIndex;
}

platform::Routine CustomizeWindowController::SelectorRoutine() {
    // Reads _sequence afresh after each wait, so the list must not be rebuilt while this runs. A
    // missing button loses its blink but not its pause, which keeps the rhythm even.
    for (std::size_t step = 0; step < _sequence.size(); ++step) {
        if (SkinButton* button = ButtonAt(_sequence[step])) {
            if (step + 1 == _sequence.size()) {
                button->TrippleBlink();
            } else {
                button->Blink();
            }
        }
        co_await platform::WaitForSeconds{SELECTOR_STEP_SECONDS};
    }
}

// Hands the purchase out once: the first call with the matching skin clears it and returns true,
// and a repeat or another skin gets false.
bool CustomizeWindowController::TakePurchaseShown(int skinIndex) {
    if (!IsPurchaseBeingShown(skinIndex)) return false;
    _purchaseShown = -1;
    return true;
}

void CustomizeWindowController::FinishPurchaseShown() {
    if (!PurchaseBeingShown()) return;
    // Stopped first, so that no later blink can follow once the winner has been unlocked.
    StopRoutine(_selector);
    for (const platform::Ref<SkinButton>& button : SkinButtons) {
        if (button && button->SkinIndex == _purchaseShown) {
            // _purchaseShown is still set when this is called. Only the path without a button,
            // below, clears it in this method.
            button->UnlockSkin();
            return;
        }
    }
    // No button of that skin is left: the skin is stored; wear it all the same.
    const int skinIndex = std::exchange(_purchaseShown, -1);
    if (SkinsController* skins = SkinsController::Instance()) skins->ChangeSkin(skinIndex, true);
}

// ---- selection and colours ----

void CustomizeWindowController::SelectSkin(int skinIndex) {
    // Only records the choice. The colour panel and the page stay as they are, unlike with
    // SetCurrentSelectedSkin.
    CurrentSelectedSkin = skinIndex;
}

void CustomizeWindowController::SetCurrentSelectedSkin(int skinIndex) {
    FillColorPanel(skinIndex);
}

void CustomizeWindowController::FillColorPanel(int skinIndex) {
    const GameManager* manager = GameManager::Instance();
    // Without a game manager every colour counts as locked.
    auto unlocked = [&](int color) { return manager && manager->IsColorUnlocked(skinIndex, color); };
    // The sprites are read from the swatches and handed straight back, so the long SelectSkin
    // updates the selection, locks and page while the pictures stay the same.
    auto sprite = [](const platform::Ref<platform::Image>& swatch) {
        return swatch ? swatch->sprite : std::string{};
    };
    SelectSkin(skinIndex, sprite(FirstColor), sprite(SecondColor), sprite(ThirdColor), unlocked(1),
               unlocked(2), unlocked(3));
    // Each swatch shows the body colour it paints.
    const SkinsController* skins = SkinsController::Instance();
    // With no skin found the swatches keep their present tint.
    const Skin* skin = skins ? skins->FindSkin(skinIndex) : nullptr;
    const platform::Ref<platform::Image>* swatches[kColors] = {&FirstColor, &SecondColor, &ThirdColor};
    // Colours are numbered from 1 and the arrays from 0, hence the shift by one: colour 3 paints
    // swatches[2].
    for (int color = 1; color <= kColors; ++color) {
        const SkinColor* paint = skin ? skin->ColorOf(color) : nullptr;
        if (platform::Image* swatch = swatches[color - 1]->get(); swatch && paint)
            swatch->color = paint->Body;
    }
    const int worn = skins ? skins->WornColorNumber(skinIndex) : 1;
    // At most one mark is lit: mark 0 stands for colour 1, so worn colour 2 lights mark 1 and
    // turns the others off.
    for (std::size_t mark = 0; mark < ColorWornMarks.size(); ++mark)
        SetShown(ColorWornMarks[mark], static_cast<int>(mark) + 1 == worn);
}

void CustomizeWindowController::SelectSkin(int skinIndex, const std::string& firstColor,
                                           const std::string& secondColor, const std::string& thirdColor,
                                           bool firstColorUnlocked, bool secondColorUnlocked,
                                           bool thirdColorUnlocked) {
    CurrentSelectedSkin = skinIndex;
    if (FirstColor) FirstColor->sprite = firstColor;
    if (SecondColor) SecondColor->sprite = secondColor;
    if (ThirdColor) ThirdColor->sprite = thirdColor;
    SetShown(FirstColorLock, !firstColorUnlocked);
    SetShown(SecondColorLock, !secondColorUnlocked);
    SetShown(ThirdColorLock, !thirdColorUnlocked);
    // A single locked colour is enough to bring up the new-colour button; it is sent away only
    // when all three are unlocked.
    if (!(firstColorUnlocked && secondColorUnlocked && thirdColorUnlocked)) {
        window_rules::PlayUnlessIn(NewColorButtonAnimator.get(), SHOW_COLOR_STATE,
                                   {SHOW_COLOR_STATE, IDLE_COLOR_STATE});
    } else {
        window_rules::PlayUnlessIn(NewColorButtonAnimator.get(), HIDE_COLOR_STATE,
                                   {HIDE_COLOR_STATE, IDLE_HIDED_COLOR_STATE});
    }
    const int page = SkinPage(CurrentSelectedSkin);
    // Skipped when the skin's page is already open, so picking another skin on the same page does
    // not start a page change.
    if (Pages && Pages->currentPage() != page) Pages->GoToPage(page);
}

void CustomizeWindowController::SelectColor(int index) {
    PlayClip(AudioClipsEnum::Tap);
    GameManager* manager = GameManager::Instance();
    if (!manager || !manager->IsColorUnlocked(CurrentSelectedSkin, index)) return;
    if (SkinsController* skins = SkinsController::Instance())
        skins->ChangeColor(manager->CurrentSkin, index, true);
    // Refills the panel so that the worn mark moves to the colour just chosen.
    FillColorPanel(CurrentSelectedSkin);
}

void CustomizeWindowController::UnlockNextColor() {
    PlayClip(AudioClipsEnum::Tap);
    // The callback may run after the window is destroyed, so it holds a Ref it can test and not a
    // bare this.
    OmbrixAdsManager::ShowRewarded([window = platform::Ref<CustomizeWindowController>(this)] {
        if (window) {
            window->OnUnlockNextColorSuccess();
            return;
        }
        // The window went while the video played: the video still earns the worn skin's next colour.
        GameManager* manager = GameManager::Instance();
        if (!manager) return;
        for (int color = 1; color <= kColors; ++color) {
            if (!manager->IsColorUnlocked(manager->CurrentSkin, color)) {
                manager->UnlockColor(manager->CurrentSkin, color);
                return;
            }
        }
    });
}

void CustomizeWindowController::OnUnlockNextColorSuccess() {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    const platform::Ref<GameObject>* locks[kColors] = {&FirstColorLock, &SecondColorLock, &ThirdColorLock};
    // The first lock still showing decides the colour: with colour 1 open and 2 and 3 locked, the
    // second lock goes and colour 2 is unlocked. The return limits one video to one colour.
    for (int color = 1; color <= kColors; ++color) {
        const platform::Ref<GameObject>& lock = *locks[color - 1];
        if (!IsShown(lock)) continue;
        lock->SetActive(false);
        manager->UnlockColor(manager->CurrentSkin, color);
        // Getting to the third lock means the first two were hidden or unset, so no locked colour
        // is left for the button to offer.
        if (color == kColors)
            window_rules::PlayUnlessIn(NewColorButtonAnimator.get(), HIDE_COLOR_STATE,
                                       {HIDE_COLOR_STATE, IDLE_HIDED_COLOR_STATE});
        return;
    }
}

// ---- for drivers ----

Button* CustomizeWindowController::SkinButtonFor(int skinIndex) const {
    for (const platform::Ref<SkinButton>& button : SkinButtons) {
        if (button && button->SkinIndex == skinIndex) return button->GetComponent<Button>();
    }
    return nullptr;
}

Button* CustomizeWindowController::ColorSwatch(int index) const {
    const platform::Ref<platform::Image>* swatches[kColors] = {&FirstColor, &SecondColor, &ThirdColor};
    // The range is tested first, because the last test already reads the array. Valid numbers are
    // 1 to 3, as for the colours.
    if (index < 1 || index > kColors || !*swatches[index - 1]) return nullptr;
    return (*swatches[index - 1])->GetComponent<Button>();
}

Button* CustomizeWindowController::NewColorButton() const {
    return NewColorButtonAnimator ? NewColorButtonAnimator->gameObject().GetComponentInChildren<Button>(true)
                                  : nullptr;
}

void CustomizeWindowController::ShowPageOf(int skinIndex) {
    if (Pages) Pages->GoToPage(SkinPage(skinIndex), true);
}

int CustomizeWindowController::CurrentPrice() const {
    GameManager* manager = GameManager::Instance();
    // The price is 0 without a manager, which is why CanBuy tests the manager before it compares
    // coins.
    return manager ? manager->GetCurrentSkinCost(IsEliteSkinsPage(-1)) : 0;
}

bool CustomizeWindowController::CanBuy() const {
    const GameManager* manager = GameManager::Instance();
    // These are the conditions UnlockRandomSkin checks before it pays. Change both together, or a
    // driver will press a button that buys nothing.
    return manager && !PurchaseBeingShown() && !GetLockedSkinsOnPage(-1).empty() &&
           manager->CoinsCount >= CurrentPrice();
}
