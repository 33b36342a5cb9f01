/*
 * Resets the worn car for a level, starts the battle round and turns progression points into a
 * percentage. The three handlers reach the cameras, level and game manager through links looked up
 * at call time, and skip the step when one is absent. CurrentProgressionPoints is the shared
 * state: ResetPlayer zeroes it and IncreaseProgress adds to it.
 */
#include "core/player_controller.h"

#include "core/game_manager.h"
#include "core/level_links.h"
#include "platform/object/game_object.h"
#include "platform/physics/rigid_body.h"
#include "platform/reflect/registry.h"

using platform::Transform;

VANTOR_REGISTER_COMPONENT(PlayerController) {
    type.Field("CurrentProgressionPoints", &PlayerController::CurrentProgressionPoints);
    type.Field("Follow", &PlayerController::Follow);
    type.Field("Look", &PlayerController::Look);
    type.Field("Body", &PlayerController::Body);
    type.Method("ResetPlayer", &PlayerController::ResetPlayer);
    type.Method("IncreaseProgress", &PlayerController::IncreaseProgress);
}

void PlayerController::ResetPlayer() {
    platform::RigidBody* body = Body.get();
    // Kinematic while the transform is moved by hand, so the simulation does not drive the body;
    // switched back once its velocities are zero.
    if (body) body->isKinematic = true;
    Transform& car = transform();
    car.SetLocalPosition(platform::Vector3(0));
    car.SetLocalEulerAngles(platform::Vector3(0));
    CurrentProgressionPoints = 0;
    if (body) {
        // Still: no drift and no spin carried over from the last level.
        body->SetVelocity(platform::Vector3(0));
        body->SetAngularVelocity(platform::Vector3(0));
        body->isKinematic = false;
    }
    SceneLink<RoundCamerasLink> cameras;
    if (RoundCamerasLink* roundCameras = cameras.Find()) {
        roundCameras->EnableFollow(Follow.get());
        roundCameras->EnableLook(Look.get());
    }
}

// Reacts to the Start state alone; a level with no SafeZonesLink beneath its controller's object
// simply has no round to start.
void PlayerController::OnStartGameHandler(GameState gameState) {
    if (gameState != GameState::Start) return;
    GameManager* gameManager = GameManager::Instance();
    platform::Component* level = gameManager ? gameManager->CurrentLevelController.component() : nullptr;
    if (!level) return;
    if (auto* safeZones = level->gameObject().GetComponentInChildren<SafeZonesLink>())
        safeZones->InitializeZones();
}

void PlayerController::IncreaseProgress() {
    CurrentProgressionPoints += 1;
    GameManager* gameManager = GameManager::Instance();
    if (!gameManager) return;
    LevelLink* level = gameManager->CurrentLevelController.get();
    int needed = level ? level->GetMaxProgressionPoints() : 0;
    // Whole percent, rounded down: 1 point of 3 gives 100 / 3 = 33. A needed count of 0 reports 0
    // instead of dividing by zero.
    gameManager->UpdateLevelProgress(needed > 0 ? CurrentProgressionPoints * 100 / needed : 0);
}
