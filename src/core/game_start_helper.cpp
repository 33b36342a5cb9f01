#include "core/game_start_helper.h"

#include "core/game_manager.h"
#include "platform/input/input.h"
#include "platform/object/scene.h"
#include "platform/reflect/registry.h"
#include "platform/ui/ui_event_system.h"

VANTOR_REGISTER_COMPONENT(GameStartHelper) {
    type.Field("OnPressedEvent", &GameStartHelper::OnPressedEvent);
}

void GameStartHelper::Update() {
    if (!platform::Input::GetMouseButtonDown(0)) return;
    if (!PressLandsOnTapArea()) return;
    const GameManager* gameManager = GameManager::Instance();
    if (gameManager && gameManager->GameOver) OnPressedEvent.Invoke();
}

bool GameStartHelper::PressLandsOnTapArea() {
    // A press that a button of the screen takes (settings, no-ads, free coins), or that lands
    // anywhere on a window shown over the screen (its dim, its panel, its text), is not a tap to
    // start.
    auto* events = gameObject().scene().FindSystem<platform::UiEventSystem>();
    return !events || !events->IsCoveredAt(platform::Input::mousePosition(), gameObject());
}
