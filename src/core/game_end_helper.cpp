/*
 * Ends the level through the game manager when the player's car enters the trigger; other
 * colliders are ignored, and without a manager nothing happens.
 */
#include "core/game_end_helper.h"

#include "core/game_manager.h"
#include "core/player_controller.h"
#include "platform/physics/collider.h"
#include "platform/reflect/registry.h"

VANTOR_REGISTER_COMPONENT(GameEndHelper) {
    type.Field("isFailed", &GameEndHelper::isFailed);
}

void GameEndHelper::OnTriggerEnter(platform::Collider& other) {
    if (!other.gameObject().CompareTag(PlayerController::PLAYER_TAG)) return;
    if (GameManager* gameManager = GameManager::Instance()) gameManager->LevelCompleted(isFailed, false);
}
