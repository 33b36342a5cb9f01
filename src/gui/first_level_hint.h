// FirstLevelHint: the one-line hint of a new player's first level ("Drive into the zone!"). Hint is
// shown while level 1 is played, from its start until the player's car first enters the active
// zone or ShowSeconds have passed, whichever comes first; it stays hidden for the rest of that
// round and on every later level. Main thread only.
#pragma once

#include "platform/object/component.h"
#include "platform/object/object.h"

namespace platform {
class GameObject;
}
class SafeZonesController;

class FirstLevelHint : public platform::Component {
public:
    platform::Ref<platform::GameObject> Hint;
    float ShowSeconds = 8;

    void Update() override;

private:
    bool PlayerInsideZone();

    platform::Ref<SafeZonesController> _zones;
    float _shownFor = 0;
    bool _done = false;
};
