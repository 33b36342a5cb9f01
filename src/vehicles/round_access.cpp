/*
 * Finds the round's parts at call time, through singletons, scene searches or the car's children,
 * and forwards the cars' requests to them; nothing is cached, so no reference outlives a level
 * change.
 */
#include "vehicles/round_access.h"

#include <utility>

#include "core/game_manager.h"
#include "core/level_links.h"
#include "feedback/particle_controller.h"
#include "platform/object/game_object.h"
#include "platform/object/scene_manager.h"
#include "vehicles/safe_zone_agent.h"

namespace round_access {

platform::Transform* LevelTransform() {
    GameManager* gameManager = GameManager::Instance();
    platform::Component* level = gameManager ? gameManager->CurrentLevelController.component() : nullptr;
    return level ? &level->transform() : nullptr;
}

// The search covers only the current level's object and what is below it, so a zone controller
// elsewhere in the scene is not found.
SafeZonesLink* ZoneController() {
    platform::Transform* level = LevelTransform();
    return level ? level->gameObject().GetComponentInChildren<SafeZonesLink>() : nullptr;
}

void SpawnRespawnFX(platform::Vector3 position) {
    if (ParticleController* particles = ParticleController::Instance())
        particles->SpawnRespawnFX(position, LevelTransform());
}

void CutLevelCamera() {
    if (RoundCamerasLink* cameras = platform::FindObjectOfType<RoundCamerasLink>()) cameras->CutLevelCamera();
}

void ShowResetButton(bool show) {
    if (RespawnScreenLink* screen = platform::FindObjectOfType<RespawnScreenLink>())
        screen->ShowHideResetBtn(show);
}

// Without a screen the callback is not run, so on false the caller has to time its own wait.
bool RunRespawnTimer(float seconds, std::function<void()> callback) {
    RespawnScreenLink* screen = platform::FindObjectOfType<RespawnScreenLink>();
    return screen && screen->RunRespawnTimer(seconds, std::move(callback));
}

// The true argument includes inactive objects. The exit event fires even if the car was already
// outside.
void LeaveSafeZone(platform::GameObject& car) {
    if (auto* agent = car.GetComponentInChildren<SafeZoneAgent>(true)) agent->SafeZoneExit();
}

bool CountedInsideZone(const platform::GameObject& car) {
    const auto* agent = car.GetComponentInChildren<SafeZoneAgent>(true);
    return agent && agent->SafeZoneStatus;
}

}  // namespace round_access
