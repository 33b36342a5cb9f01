// LevelController: on the root of every level template. Before the level's first frame it loads
// the level's environment through the game manager, applies its graphics preset and, when the
// configuration uses the secondary slot, places copies of the secondary skin's car at its
// secondary-skin points. It tells the game manager how many progression points complete the
// level and ends the level as a win once the player has them (CheckWin). Lives and dies with its
// level object. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "core/game_manager_links.h"
#include "core/graphics_presets_enum.h"
#include "platform/object/component.h"
#include "platform/object/object.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

class LevelController : public platform::Component, public LevelLink {
public:
    GraphicsPresetsEnum GraphicsPreset = GraphicsPresetsEnum::Default;
    // Progression points that complete the level; the GUI's maximum progress.
    int NeededProgression = 1;
    // Places where copies of the secondary skin are put, in order.
    std::vector<platform::Ref<platform::Transform>> SecondarySkinsPoints;
    // Resource path of the level's environment template.
    std::string EnvironmentPrefab = "env/default_env";

    void Start() override;

    int GetMaxProgressionPoints() const override { return NeededProgression; }
    void CheckWin();

private:
    void PlaceSecondarySkins();
};
