/*
 * Shows one skin as locked, owned or worn and lets an owned one be put on. UpdateSelection redraws
 * the button from the game manager's profile, while IsShownOwned holds back a skin that the window
 * has bought but not yet revealed. UnlockSkin ends a purchase's reveal or unlocks the skin itself,
 * then hands over to SkinsController to wear it. A pending purchase is known only through
 * CustomizeController, so that reference has to be set, by the scene or by InitializeSkin, before
 * the state shown can be relied on.
 */
#include "rewards/skin_button.h"

#include "core/game_manager.h"
#include "feedback/particle_controller.h"
#include "feedback/vibration_controller.h"
#include "platform/reflect/registry.h"
#include "platform/ui/graphic.h"
#include "rewards/customize_window_controller.h"
#include "rewards/skins_controller.h"

using platform::GameObject;

VANTOR_REGISTER_COMPONENT(SkinButton) {
    type.Field("SkinIndex", &SkinButton::SkinIndex);
    type.Field("EliteSkin", &SkinButton::EliteSkin);
    type.Field("SelectedBG", &SkinButton::SelectedBG);
    type.Field("NotSelectedBG", &SkinButton::NotSelectedBG);
    type.Field("LockedBG", &SkinButton::LockedBG);
    type.Field("LockedIcon", &SkinButton::LockedIcon);
    type.Field("UnlockedIcon", &SkinButton::UnlockedIcon);
    type.Field("SelectorAnimator", &SkinButton::SelectorAnimator);
    type.Field("Uniqueness", &SkinButton::Uniqueness);
    type.Field("CustomizeController", &SkinButton::CustomizeController);
    type.Method("OnSkinButtonPressed", &SkinButton::OnSkinButtonPressed);
    type.Method("UnlockSkin", &SkinButton::UnlockSkin);
}

namespace {

void SetShown(const platform::Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetSprite(const platform::Ref<GameObject>& object, const std::string& sprite) {
    if (!object) return;
    if (auto* image = object->GetComponent<platform::Image>()) image->sprite = sprite;
}

}  // namespace

void SkinButton::InitializeSkin(CustomizeWindowController& controller) {
    if (!CustomizeController) CustomizeController = &controller;
    UpdateSelection();
}

void SkinButton::Setup(const Skin& skin) {
    EliteSkin = false;
    Uniqueness = skin.Uniqueness;
    SetSprite(LockedIcon, skin.IconLocked);
    SetSprite(UnlockedIcon, skin.IconUnlocked);
}

bool SkinButton::IsSkinUnlocked() const {
    const GameManager* manager = GameManager::Instance();
    return manager && manager->IsSkinUnlocked(SkinIndex);
}

// A random purchase is stored before the selector has finished blinking, so for a while the
// profile says unlocked and the button must still look locked.
bool SkinButton::IsShownOwned() const {
    const CustomizeWindowController* controller = CustomizeController.get();
    return IsSkinUnlocked() && !(controller && controller->IsPurchaseBeingShown(SkinIndex));
}

void SkinButton::UpdateSelection() {
    const bool owned = IsShownOwned();
    const GameManager* manager = GameManager::Instance();
    // Worn implies owned, so exactly one of the three backgrounds is on: locked, worn, or owned
    // but not worn. Without a manager the button shows as locked.
    const bool worn = owned && manager && manager->CurrentSkin == SkinIndex;
    if (auto* button = GetComponent<platform::Button>()) button->interactable = owned;
    SetShown(LockedBG, !owned);
    SetShown(LockedIcon, !owned);
    SetShown(UnlockedIcon, owned);
    SetShown(SelectedBG, worn);
    SetShown(NotSelectedBG, owned && !worn);
}

void SkinButton::OnSkinButtonPressed() {
    CustomizeWindowController::PlayClip(AudioClipsEnum::Tap);
    // The visible worn background stands for the worn state here, so pressing the worn skin again
    // plays the tap but does not rebuild the car.
    if (!IsShownOwned() || (SelectedBG && SelectedBG->activeSelf())) return;
    if (SkinsController* skins = SkinsController::Instance()) skins->ChangeSkin(SkinIndex, true);
    // ChangeSkin refreshes the window's buttons only when it succeeds and has a window; this
    // button is brought up to date either way.
    UpdateSelection();
}

void SkinButton::PlaySelector(const char* state) {
    // From the start, so a button that blinks twice in a row blinks twice.
    if (SelectorAnimator) SelectorAnimator->Play(state, 0, 0);
}

void SkinButton::Blink() {
    PlaySelector(BLINK_STATE);
    CustomizeWindowController::PlayClip(AudioClipsEnum::SkinSelect);
    if (VibrationController* vibration = VibrationController::Instance()) vibration->VibrateSkinSelector();
}

void SkinButton::TrippleBlink() {
    PlaySelector(TRIPPLE_BLINK_STATE);
    CustomizeWindowController::PlayClip(AudioClipsEnum::SkinSelectFinish);
    if (VibrationController* vibration = VibrationController::Instance()) vibration->VibrateCollect();
}

void SkinButton::UnlockSkin() {
    CustomizeWindowController* controller = CustomizeController.get();
    // Settled before ChangeSkin below, because the refresh that follows a change asks again
    // whether this purchase is still being shown.
    if (controller && controller->TakePurchaseShown(SkinIndex)) {
        // Bought and stored when the purchase began; only the effect was left for now.
        if (ParticleController* particles = ParticleController::Instance()) particles->PlaySkinUnlocked();
    } else if (GameManager* manager = GameManager::Instance()) {
        manager->UnlockSkin(SkinIndex, false);
    }
    if (controller) controller->UpdateUnlockButtonState(-1);
    if (SkinsController* skins = SkinsController::Instance()) skins->ChangeSkin(SkinIndex, true);
}
