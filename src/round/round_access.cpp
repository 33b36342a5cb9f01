/*
 * Gives code outside the round a few calls into it, to start effects, the respawn timer or a
 * camera cut and to ask about zones. Each call looks up the object it needs afresh and tests it
 * for null, so it can be made with no level or game screen present. LevelTransform is the common
 * step behind the zone lookup and the parent given to respawn effects.
 */
#include "vehicles/round_access.h"

#include <utility>

#include "core/game_manager.h"
#include "core/level_links.h"
#include "feedback/particle_controller.h"
#include "platform/object/game_object.h"
#include "round/game_gui.h"
#include "round/safe_zone_agent.h"
#include "round/safe_zone_timer.h"
#include "round/vantors_game_manager.h"

namespace round_access {

platform::Transform* LevelTransform() {
    GameManager* gameManager = GameManager::Instance();
    platform::Component* level = gameManager ? gameManager->CurrentLevelController.component() : nullptr;
    return level ? &level->transform() : nullptr;
}

SafeZonesLink* ZoneController() {
    platform::Transform* level = LevelTransform();
    return level ? level->gameObject().GetComponentInChildren<SafeZonesLink>() : nullptr;
}

void SpawnRespawnFX(platform::Vector3 position) {
    if (ParticleController* particles = ParticleController::Instance())
        particles->SpawnRespawnFX(position, LevelTransform());
}

void CutLevelCamera() {
    if (VantorsGameManager* cameras = VantorsGameManager::Instance()) cameras->CutLevelCamera();
}

void ShowResetButton(bool show) {
    GameGUI* gui = GameGUI::Instance();
    if (gui && gui->ResetBtn) gui->ResetBtn->SetActive(show);
}

bool RunRespawnTimer(float seconds, std::function<void()> callback) {
    GameGUI* gui = GameGUI::Instance();
    SafeZoneTimer* timer = gui ? gui->RespawnTimer.get() : nullptr;
    // False means that the callback was dropped and will not run, so the caller must carry on by
    // itself.
    if (!timer) return false;
    timer->Run(seconds, std::move(callback));
    return true;
}

void LeaveSafeZone(platform::GameObject& car) {
    if (auto* agent = car.GetComponentInChildren<SafeZoneAgent>(true)) agent->SafeZoneExit();
}

bool CountedInsideZone(const platform::GameObject& car) {
    const auto* agent = car.GetComponentInChildren<SafeZoneAgent>(true);
    // A car without an agent counts as outside.
    return agent && agent->SafeZoneStatus;
}

}  // namespace round_access
