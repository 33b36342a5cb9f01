/*
 * Lets the player's car collect a score item: a contact is filtered by tag and by the state of
 * play, then the score is added and the item switched off.
 */
#include "core/score_item_trigger.h"

#include "core/game_manager.h"
#include "core/player_controller.h"
#include "platform/object/game_object.h"
#include "platform/physics/collider.h"
#include "platform/reflect/registry.h"

VANTOR_REGISTER_COMPONENT(ScoreItemTrigger) {
    type.Field("isSpecialAction", &ScoreItemTrigger::isSpecialAction);
}

void ScoreItemTrigger::OnTriggerEnter(platform::Collider& other) {
    if (!other.gameObject().CompareTag(PlayerController::PLAYER_TAG)) return;
    GameManager* gameManager = GameManager::Instance();
    // Touched outside play it stays, for the level it belongs to.
    if (!gameManager || gameManager->GameOver) return;
    gameManager->IncreaseScore(isSpecialAction);
    // A trigger without a parent switches off its own object instead.
    platform::Transform* item = transform().parent();
    (item ? item->gameObject() : gameObject()).SetActive(false);
}
