// GameGUI: the game screen's scene singleton. It owns the reset button and the two timers of the
// screen: the zone timer (run by the zone controller, one run per zone cycle) and the respawn timer
// (run by the player's car during its flip and fall recoveries). The car shows and hides the reset
// button itself. Main thread only.
#pragma once

#include <functional>

#include "core/generic_mb_singletone.h"
#include "platform/object/object.h"
#include "vehicles/round_access.h"

namespace platform {
class GameObject;
}
class SafeZoneTimer;

class GameGUI : public GenericMBSingletone<GameGUI>, public RespawnScreenLink {
public:
    platform::Ref<platform::GameObject> ResetBtn;
    // The zone timer.
    platform::Ref<::SafeZoneTimer> SafeZoneTimer;
    // The respawn timer.
    platform::Ref<::SafeZoneTimer> RespawnTimer;

    // The reset button's action: ResetPos() on the first CarUserController in the scene.
    void ResetPosition_GUIAction();
    void ShowHideResetBtn(bool show) override;
    bool RunRespawnTimer(float seconds, std::function<void()> callback) override;
};
