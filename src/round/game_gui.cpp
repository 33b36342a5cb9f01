/*
 * Passes calls from the button and the player's car on to the scene's objects, and does nothing
 * when the object needed is not there.
 */
#include "round/game_gui.h"

#include <utility>

#include "platform/object/scene_manager.h"
#include "platform/reflect/registry.h"
#include "round/safe_zone_timer.h"
#include "vehicles/car_user_controller.h"

VANTOR_REGISTER_COMPONENT(GameGUI) {
    type.Field("ResetBtn", &GameGUI::ResetBtn);
    type.Field("SafeZoneTimer", &GameGUI::SafeZoneTimer);
    type.Field("RespawnTimer", &GameGUI::RespawnTimer);
    type.Method("ResetPosition_GUIAction", &GameGUI::ResetPosition_GUIAction);
    type.Method("ShowHideResetBtn", &GameGUI::ShowHideResetBtn);
}

void GameGUI::ResetPosition_GUIAction() {
    if (CarUserController* car = platform::FindObjectOfType<CarUserController>()) car->ResetPos();
}

void GameGUI::ShowHideResetBtn(bool show) {
    if (platform::GameObject* button = ResetBtn.get()) button->SetActive(show);
}

// The leading :: is needed because the member SafeZoneTimer hides the class of that name inside
// GameGUI.
bool GameGUI::RunRespawnTimer(float seconds, std::function<void()> callback) {
    ::SafeZoneTimer* timer = RespawnTimer.get();
    // On false the callback is dropped without being called, so a caller that depends on it must
    // check the result.
    if (!timer) return false;
    timer->Run(seconds, std::move(callback));
    return true;
}
