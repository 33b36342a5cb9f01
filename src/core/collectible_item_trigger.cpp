#include "core/collectible_item_trigger.h"

#include "core/game_manager.h"
#include "core/player_controller.h"
#include "platform/object/game_object.h"
#include "platform/physics/collider.h"
#include "platform/reflect/registry.h"

VANTOR_REGISTER_COMPONENT(CollectibleItemTrigger) {
    type.Field("isBigItem", &CollectibleItemTrigger::isBigItem);
}

void CollectibleItemTrigger::OnTriggerEnter(platform::Collider& other) {
    if (!other.gameObject().CompareTag(PlayerController::PLAYER_TAG)) return;
    if (GameManager* gameManager = GameManager::Instance()) gameManager->IncreaseCoins(isBigItem);
    // The coin is the trigger's parent; a trigger placed on its own stands for the coin itself.
    platform::Transform* coin = transform().parent();
    (coin ? coin->gameObject() : gameObject()).SetActive(false);
}
