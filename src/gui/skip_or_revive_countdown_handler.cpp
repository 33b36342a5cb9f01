/*
 * Passes the end of the countdown on to the GUI controller, reached through the game manager; when
 * either is absent, nothing happens.
 */
#include "gui/skip_or_revive_countdown_handler.h"

#include "core/game_manager.h"
#include "gui/gui_controller.h"
#include "platform/reflect/registry.h"

VANTOR_REGISTER_COMPONENT(SkipOrReviveCountdownHandler) {
    // Registers the method under the name the animation event uses.
    type.Method("CountdownEnded", &SkipOrReviveCountdownHandler::CountdownEnded);
}

void SkipOrReviveCountdownHandler::CountdownEnded() {
    GameManager* manager = GameManager::Instance();
    if (GuiController* gui = manager ? manager->Gui.As<GuiController>() : nullptr)
        gui->SkipOrReviveCountdownFailed();
}
