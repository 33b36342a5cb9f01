#include "core/game_start_helper.h"

#include "core/game_manager.h"
#include "platform/input/input.h"
#include "platform/reflect/registry.h"

VANTOR_REGISTER_COMPONENT(GameStartHelper) {
    type.Field("OnPressedEvent", &GameStartHelper::OnPressedEvent);
}

void GameStartHelper::Update() {
    if (!platform::Input::GetMouseButtonDown(0)) return;
    const GameManager* gameManager = GameManager::Instance();
    if (gameManager && gameManager->GameOver) OnPressedEvent.Invoke();
}
