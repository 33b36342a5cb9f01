// SafeZonesController: the end of a zone cycle (both sequences), the next zone and the revive.
#include "core/game_manager.h"
#include "feedback/audio_manager.h"
#include "feedback/particle_controller.h"
#include "platform/camera/virtual_camera.h"
#include "platform/object/game_object.h"
#include "platform/routine/routine.h"
#include "round/countdown_data.h"
#include "round/safe_zone_data.h"
#include "round/safe_zones_controller.h"
#include "round/vantors_game_manager.h"
#include "vehicles/ai_car_controller.h"
#include "vehicles/car_user_controller.h"
#include "vehicles/safe_zone_agent.h"
#include "vehicles/vantor_controller.h"

using platform::Transform;
using platform::WaitForSeconds;

namespace {
// The waits in a routine run one after another, so times after the timer are sums: the loss is
// reported at 1 + 1 = 2 s and the next zone opens at 2 + 2 = 4 s.
constexpr float kPlayerFailDelay = 1;
constexpr float kPlayerExplosionDelay = 1;
constexpr float kZoneCameraDelay = 2;
constexpr float kNextZoneDelay = 2;
constexpr float kSurvivorsOutsideDelay = 0.5f;

void ExplodeAt(const platform::Vector3& position, Transform* parent) {
    if (ParticleController* particles = ParticleController::Instance())
        particles->SpawnExplosion(position, parent);
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlaySoundAt(AudioClipsEnum::Explosion, position);
}

void DestroyMarkerObject(CountdownData* marker) {
    if (marker) platform::Destroy(&marker->gameObject());
}
}  // namespace

// Decides the outcome once, from where the player's car is when the time runs out. The player's
// car is locked in both outcomes, the bots only when the player is inside. The matching unlocks
// are in DestroyBotsRoutine and RevivePlayer, so a new way to continue play must unlock the cars
// too.
void SafeZonesController::CountdownComplete() {
    _countdownRunning = false;
    if (VantorsGameManager* round = VantorsGameManager::Instance()) round->HideCountdownPostProcess();
    if (CarUserController* player = _player.get()) player->LockMovementAndStop();
    if (!PlayerInside()) {
        // The bots are neither stopped nor destroyed, and the stage flags stay set.
        StartRoutine(DestroyPlayerRoutine());
        return;
    }
    for (const auto& car : _carsControllersBots) {
        if (VantorController* controller = car.get()) controller->StopCarAndLockMovement();
    }
    StartRoutine(DestroyBotsRoutine());
    // Cleared so that the next cycle can start its stages again; after a loss RevivePlayer does
    // this instead.
    _invokedWarningStageCountdown = false;
    _invokedCriticalStageCountdown = false;
}

platform::Routine SafeZonesController::DestroyPlayerRoutine() {
    co_await WaitForSeconds{kPlayerFailDelay};
    if (VantorsGameManager* round = VantorsGameManager::Instance()) round->Fail();
    DestroyMarkerObject(_playerCountdown.get());
    co_await WaitForSeconds{kPlayerExplosionDelay};
    if (SafeZoneAgent* agent = _playerAgent.get())
        ExplodeAt(agent->transform().position(), ParentOfController());
    // Set before LevelCompleted, so a revive raised from inside that call already passes the guard
    // in RevivePlayer. A revive during the two waits above is ignored.
    _playerLost = true;
    if (GameManager* gameManager = GameManager::Instance()) gameManager->LevelCompleted(true, false);
}

platform::Routine SafeZonesController::DestroyBotsRoutine() {
    platform::VirtualCamera* zoneCamera = ZoneCamera();
    if (PlayerInside() && zoneCamera) {
        SafeZoneData* zone = ActiveZone();
        zoneCamera->LookAt = zone ? &zone->transform() : nullptr;
        zoneCamera->gameObject().SetActive(true);
    }
    co_await WaitForSeconds{kZoneCameraDelay};
    // ResolveBots also counts bots destroyed in earlier cycles, hence the comparison with all
    // spawn points. With 5 points, 3 bots lost earlier and 2 now give 5, a win; if one of those 2
    // is inside, the count is 4 and play goes on.
    if (ResolveBots() == static_cast<int>(SpawnPoints.size())) {
        WinLevel();
        co_return;
    }
    co_await WaitForSeconds{kNextZoneDelay};
    // Looked up again rather than kept across the waits, since the camera may have gone in the
    // meantime.
    if (platform::VirtualCamera* camera = ZoneCamera()) camera->gameObject().SetActive(false);
    if (CarUserController* player = _player.get()) player->UnlockMovement();
    for (const auto& car : _carsControllersBots) {
        if (VantorController* controller = car.get()) controller->UnlockMovement();
    }
    // Must precede ActivateNextZone, which copies Radius into the new zone. With the default
    // limits (1, 30) and SmallestRadius 2.5, a Radius of 0 becomes 1 and is raised to 2.5, while
    // 30 stays 30.
    IncrementRadius(DeltaRadius, RadiusLimits);
    ActivateNextZone();
    co_await WaitForSeconds{kSurvivorsOutsideDelay};
    MarkSurvivorsOutside();
    if (CountdownData* marker = _playerCountdown.get()) marker->HideCountdown();
}

// A missing bot counts as destroyed, so an empty reference cannot hold up a win. The index must
// stay the same in Bots and _botsCountDowns, which is why entries are skipped and not erased.
int SafeZonesController::ResolveBots() {
    int destroyed = 0;
    for (std::size_t i = 0; i < Bots.size(); ++i) {
        AICarController* bot = Bots[i].get();
        if (!bot || bot->IsDestroyed) {
            ++destroyed;
            continue;
        }
        SafeZoneAgent* agent = bot->gameObject().GetComponentInChildren<SafeZoneAgent>();
        // A bot without an agent cannot be shown to be inside, so it is destroyed like one
        // outside.
        if (agent && agent->SafeZoneStatus) {
            agent->SafeZoneExit();
            if (CountdownData* marker = _botsCountDowns[i].get()) marker->HideCountdown();
            continue;
        }
        bot->DestroyBot();
        Transform* car = bot->Car.get();
        ExplodeAt(car ? car->position() : bot->transform().position(), ParentOfController());
        ++destroyed;
    }
    return destroyed;
}

void SafeZonesController::WinLevel() {
    CountdownData* marker = _playerCountdown.get();
    DestroyMarkerObject(marker);
    if (GameManager* gameManager = GameManager::Instance()) gameManager->LevelCompleted(false, false);
    if (CarUserController* player = _player.get()) player->Stop();
    // The marker's object goes at the end of the frame; until then it is hidden.
    if (marker) marker->HideCountdown();
}

void SafeZonesController::MarkSurvivorsOutside() {
    if (SafeZoneAgent* agent = _playerAgent.get()) agent->SafeZoneExit();
    for (std::size_t i = 0; i < Bots.size(); ++i) {
        AICarController* bot = Bots[i].get();
        if (!bot || bot->IsDestroyed) continue;
        if (SafeZoneAgent* agent = bot->gameObject().GetComponentInChildren<SafeZoneAgent>())
            agent->SafeZoneExit();
    }
}

// The two _next ids name the active zone once this returns. The old zone has to be switched off
// before they change, because ActiveZone would then give the new one.
void SafeZonesController::ActivateNextZone() {
    if (SafeZoneData* old = ActiveZone()) old->gameObject().SetActive(false);
    _nextZoneGroupId = GenerateNextGroup(_nextZoneGroupId);
    _nextZoneInGroupId = GenerateNextZoneInGroup(_nextZoneGroupId);
    if (SafeZoneData* zone = ActiveZone()) {
        zone->gameObject().SetActive(true);
        _currentSafeZonePosition = zone->transform().position();
        zone->Radius = Radius;
    }
    ChooseRespawnPoint();
    RunZoneTimer();
    // CurrentSafeZonePosition is called per bot, so each one gets its own random destination in
    // the zone just activated.
    for (const auto& entry : Bots) {
        AICarController* bot = entry.get();
        if (bot && !bot->IsDestroyed) bot->Run(CurrentSafeZonePosition(), false);
    }
    // Set last, when the zone, the respawn point and the timer are all in place.
    _countdownRunning = true;
}

void SafeZonesController::RevivePlayer() {
    // Ignores a revive when no car was lost. Clearing the flag at once makes a repeated revive do
    // nothing, so it cannot start a second cycle. Radius is not incremented on this path.
    if (!_playerLost) return;
    _playerLost = false;
    if (VantorsGameManager* round = VantorsGameManager::Instance()) round->ResetCams();
    // The lost cycle's stages ended with it.
    _invokedWarningStageCountdown = false;
    _invokedCriticalStageCountdown = false;
    ActivateNextZone();
    if (!_playerCountdown) CreatePlayerMarker();
    WirePlayerMarker();
    // As after a survived cycle: every car counts as outside until it enters the new zone.
    MarkSurvivorsOutside();
    if (CountdownData* marker = _playerCountdown.get()) marker->HideCountdown();
    for (std::size_t i = 0; i < _botsCountDowns.size(); ++i) {
        if (CountdownData* marker = _botsCountDowns[i].get()) marker->HideCountdown();
    }
    if (CarUserController* player = _player.get()) {
        // The car is moved while still locked and can drive only from its new place.
        player->ResetPos();
        player->UnlockMovement();
    }
}

// Null when there is no game manager or it has fewer than two cameras; callers then go on without
// the zone view.
platform::VirtualCamera* SafeZonesController::ZoneCamera() const {
    GameManager* gameManager = GameManager::Instance();
    if (!gameManager || gameManager->VirtualCameras.size() <= static_cast<std::size_t>(ZONE_CAMERA))
        return nullptr;
    return gameManager->VirtualCameras[static_cast<std::size_t>(ZONE_CAMERA)].get();
}

Transform* SafeZonesController::ParentOfController() const {
    return transform().parent();
}
