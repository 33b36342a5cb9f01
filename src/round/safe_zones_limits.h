// The limits a level's zone controller needs to run a round, checked when the level is built (a
// level check, core/level_checks.h): the game manager refuses a level that breaks one, names the
// level and the limit, and plays the next entry. The limits:
//   - at least two zone groups, each of at least two zones (the next zone comes from another group,
//     the respawn point from another zone of the active group);
//   - every zone present, with a shape (ZoneTransform) and a trigger volume on its object;
//   - at least one car template, each loading and carrying a VehicleData;
//   - at least one spawn point, none missing and none under a floor volume;
//   - a bot shell, a countdown marker and a player spawn point;
//   - at least three virtual cameras on the game manager (when there is one).
#pragma once

#include <string>

namespace platform {
class GameObject;
}
class SafeZonesController;

// False with the first broken limit in words ("it has 1 zone group; a level needs at least 2").
// `level` is the level's root (its floor volumes are searched); `virtualCameras` is the game
// manager's count, or negative when there is no game manager.
bool CheckSafeZonesLimits(const platform::GameObject& level, const SafeZonesController& zones,
                          int virtualCameras, std::string& broken);
