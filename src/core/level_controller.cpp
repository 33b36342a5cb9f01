/*
 * Sets a level up when it starts and decides when it is won. Start asks the game manager for the
 * environment, then applies the graphics preset, and last places the parked secondary cars if the
 * configuration wants them. CheckWin compares the player's points with the level's target and
 * hands a win to the game manager.
 */
#include "core/level_controller.h"

#include "core/common_game_config.h"
#include "core/game_manager.h"
#include "core/level_links.h"
#include "core/player_controller.h"
#include "core/sdk_logger.h"
#include "platform/object/game_object.h"
#include "platform/object/scene_manager.h"
#include "platform/reflect/registry.h"
#include "platform/reflect/template.h"

using platform::GameObject;
using platform::Transform;

VANTOR_REGISTER_COMPONENT(LevelController) {
    type.Field("GraphicsPreset", &LevelController::GraphicsPreset);
    type.Field("NeededProgression", &LevelController::NeededProgression);
    type.Field("SecondarySkinsPoints", &LevelController::SecondarySkinsPoints);
    type.Field("EnvironmentPrefab", &LevelController::EnvironmentPrefab);
    type.Method("CheckWin", &LevelController::CheckWin);
}

namespace {

// A parked copy of a car is scenery: no tag of its tree may pass it off as the player's car.
void ClearPlayerTags(GameObject& object) {
    // Pick-ups test the tag of the touching collider's own object, so one tagged child would be
    // enough for a parked copy to count as the player.
    if (object.CompareTag(PlayerController::PLAYER_TAG)) object.tag = "Untagged";
    for (Transform* child : object.transform().children()) ClearPlayerTags(child->gameObject());
}

}  // namespace

void LevelController::Start() {
    GameManager* gameManager = GameManager::Instance();
    if (gameManager) gameManager->InitializeEnvironment(EnvironmentPrefab);
    SceneLink<GraphicsLink> graphics;
    if (GraphicsLink* graphicsManager = graphics.Find()) graphicsManager->ChangePreset(GraphicsPreset);
    // The preset above needs no game manager, but the choice to place secondary cars is read from
    // its configuration.
    if (!gameManager || !gameManager->ActiveConfig().UseSecondarySlotForAccumulatedSkins) return;
    PlaceSecondarySkins();
}

void LevelController::PlaceSecondarySkins() {
    SkinsLink* skins = platform::FindObjectOfType<SkinsLink>();
    const platform::Template* secondary = skins ? skins->GetPlayerSkinPrefab(true) : nullptr;
    if (!secondary) {
        SdkLogger::Info("Secondary skin instantiation failed: no skin found");
        return;
    }
    for (const platform::Ref<Transform>& point : SecondarySkinsPoints) {
        // An empty point is skipped and the remaining ones still get their copy.
        if (!point) continue;
        if (GameObject* copy = platform::Instantiate(secondary, point.get())) ClearPlayerTags(*copy);
    }
}

void LevelController::CheckWin() {
    GameManager* gameManager = GameManager::Instance();
    if (!gameManager) return;
    auto* player = gameManager->CurrentPlayerController.As<PlayerController>();
    // Reaching the target is enough: with NeededProgression 3, a player at 2 points plays on and
    // one at 3 wins.
    if (player && player->CurrentProgressionPoints >= NeededProgression)
        gameManager->LevelCompleted(false, false);
}
