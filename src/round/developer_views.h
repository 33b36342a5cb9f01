// DeveloperViews: the game's part of the developer views (DebugDraw): while "bot paths" is on,
// every bot's current nav path as a line from its start to its destination; while "zone discs" is
// on, every active zone as a disc of its radius (the enabled zone bright, the others dim). Lives
// in window runs; costs nothing while its views are off. Main thread only.
#pragma once

#include <vector>

#include "platform/object/component.h"

class AICarController;
class SafeZoneData;

class DeveloperViews : public platform::Component {
public:
    void LateUpdate() override;

private:
    void DrawBotPaths();
    void DrawZoneDiscs();

    std::vector<AICarController*> _bots;
    std::vector<SafeZoneData*> _zones;
};
