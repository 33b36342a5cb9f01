/*
 * Handles the look and the button of a single chest, leaving the choice of prize to the machine. A
 * click goes to UseKeyForReward, and the machine answers through GoldRewarding or SkinRewarding on
 * this same object. SetupAsDefault has to run before a chest is used again.
 */
#include "rewards/prize_component.h"

#include "platform/reflect/registry.h"
#include "rewards/prize_machine_controller.h"

VANTOR_REGISTER_COMPONENT(PrizeComponent) {
    type.Field("SkinIcon", &PrizeComponent::SkinIcon);
    type.Field("SkinIconObject", &PrizeComponent::SkinIconObject);
    type.Field("Coins", &PrizeComponent::Coins);
    type.Field("CoinsCountText", &PrizeComponent::CoinsCountText);
    type.Field("Button", &PrizeComponent::Button);
    type.Field("Animator", &PrizeComponent::Animator);
    type.Method("ClickToPrize_GUIAction", &PrizeComponent::ClickToPrize_GUIAction);
}

namespace {
constexpr const char* LOCKED_IDLE_STATE = "LockedIdle";
constexpr const char* UNLOCK_STATE = "Unlock";
}  // namespace

void PrizeComponent::ClickToPrize_GUIAction() {
    // Disabled before the machine is called, so one chest cannot be opened twice; only
    // SetupAsDefault enables it here again.
    if (Button) Button->interactable = false;
    if (PrizeMachineController* machine = PrizeMachineController::Instance()) machine->UseKeyForReward(*this);
}

void PrizeComponent::SetupAsDefault() {
    if (Button) Button->interactable = true;
    if (SkinIconObject) SkinIconObject->SetActive(false);
    if (Coins) Coins->SetActive(false);
    if (Animator) Animator->Play(LOCKED_IDLE_STATE);
}

// Shows the coins without hiding the skin icon. Both reward methods rely on SetupAsDefault having
// hidden the two prizes beforehand.
void PrizeComponent::GoldRewarding(int goldRewardCount) {
    if (CoinsCountText) CoinsCountText->text = std::to_string(goldRewardCount);
    if (Coins) Coins->SetActive(true);
    if (Animator) Animator->Play(UNLOCK_STATE);
}

void PrizeComponent::SkinRewarding(const std::string& icon) {
    if (SkinIcon) SkinIcon->sprite = icon;
    if (SkinIconObject) SkinIconObject->SetActive(true);
    if (Animator) Animator->Play(UNLOCK_STATE);
}
