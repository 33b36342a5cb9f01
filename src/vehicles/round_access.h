// What the cars ask of the running round: the zone controller of the current level, the respawn
// flash, the game screen's reset button and respawn timer. Every call is skipped (or answers with
// a safe value) when the round piece is missing, so cars also run in bare test scenes. The round's
// parts are reached through links (SafeZonesLink, RoundCamerasLink, RespawnScreenLink) and the
// car's SafeZoneAgent, so the cars name nothing of the round folder.
#pragma once

#include <functional>

#include "platform/object/math.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform
class SafeZonesLink;

// GameGUI: the game screen's reset button and respawn timer.
class RespawnScreenLink {
public:
    virtual ~RespawnScreenLink() = default;
    virtual void ShowHideResetBtn(bool show) = 0;
    // Runs the respawn timer, then callback; false when the screen has none.
    virtual bool RunRespawnTimer(float seconds, std::function<void()> callback) = 0;
};

namespace round_access {

// The zone controller under the current level controller's object.
SafeZonesLink* ZoneController();
// The current level controller's object (the parent of respawn flashes).
platform::Transform* LevelTransform();
void SpawnRespawnFX(platform::Vector3 position);
// The level camera jumps to the player's car (after the car is put back somewhere else).
void CutLevelCamera();
void ShowResetButton(bool show);
// Runs the game screen's respawn timer; false when there is none.
bool RunRespawnTimer(float seconds, std::function<void()> callback);
// The car's zone agent (on the car or below it, active or not) reports it outside the zone.
void LeaveSafeZone(platform::GameObject& car);
// The car's zone agent counts it inside the active zone (a car already in a new zone's area when
// the zone is set counts only once it has entered it).
bool CountedInsideZone(const platform::GameObject& car);

}  // namespace round_access
