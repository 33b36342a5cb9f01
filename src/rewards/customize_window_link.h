// What the skins controller asks of the customise window (CustomizeWindowController), which
// implements this interface. The controller finds the window in the scene and skips the calls
// when there is none. Main thread only.
#pragma once

#include <optional>

class SkinsConfigurationPreset;

class CustomizeWindowLink {
public:
    virtual ~CustomizeWindowLink() = default;
    // Sets up the first button of every catalogue skin from its entry.
    virtual void InitializeFromPreset(const SkinsConfigurationPreset& preset) = 0;
    // Every button's selection frame follows the worn skin.
    virtual void UpdateAllButtons() = 0;
    // The skin shown in the preview (CurrentSelectedSkin).
    virtual void SetCurrentSelectedSkin(int skinIndex) = 0;
    // A random button among the not-owned PrizeMachine skins, by its skin index; none if there is none.
    virtual std::optional<int> GenerateRandomSkinIndexForChest() = 0;
};
