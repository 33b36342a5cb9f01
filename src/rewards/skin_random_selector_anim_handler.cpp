/*
 * Forwards the selector frame's animation event to the SkinButton above it, which does the
 * unlocking; without such a button the call changes nothing and only logs an error.
 */
#include "rewards/skin_random_selector_anim_handler.h"

#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"
#include "rewards/skin_button.h"

VANTOR_REGISTER_COMPONENT(SkinRandomSelectorAnimHandler) {
    type.Method("UnlockSkin", &SkinRandomSelectorAnimHandler::UnlockSkin);
}

void SkinRandomSelectorAnimHandler::UnlockSkin() {
    if (SkinButton* button = gameObject().GetComponentInParent<SkinButton>()) {
        button->UnlockSkin();
        return;
    }
    platform::Debug::LogError("Skin selector '" + gameObject().name + "' is not inside a skin button");
}
