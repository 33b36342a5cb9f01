// What the screen controller asks of the windows and services it drives but does not own, as
// small interfaces in the pattern of core/game_manager_links.h. Each is implemented by the
// component named above it; the GUI finds the implementer in the loaded scenes when it needs it
// and skips the call when there is none, so the screens run without those windows (tests, tools).
// Main thread only.
#pragma once

#include <string>
#include <vector>

struct DailyRewardEntity;

// CustomizeWindowController: the customise window's logic, as the screen controller uses it.
class CustomizeScreenLink {
public:
    virtual ~CustomizeScreenLink() = default;
    // Builds the pages of the catalogue once, at the GUI's initialisation.
    virtual void InitializeSkinsPages() = 0;
    // Refreshes the price and the buy button; -1 keeps the selected page.
    virtual void UpdateUnlockButtonState(int page) = 0;
    virtual void ShowHideDetails(bool show) = 0;
    // Every button's selection frame follows the worn skin.
    virtual void UpdateAllButtons() = 0;
    virtual void OpenStartPage() = 0;
};

// DailyWindowController: the daily-rewards window.
class DailiesScreenLink {
public:
    virtual ~DailiesScreenLink() = default;
    // LocalRewards: the rewards the window offers, day by day.
    virtual void SetLocalRewards(const std::vector<DailyRewardEntity>& rewards) = 0;
    virtual void ReinitilizeWindow() = 0;
    // TimerStarted: the window's countdown to the next reward runs.
    virtual void SetTimerStarted(bool started) = 0;
};

// AdsChestsController: the ads chests that replace the win window on some wins.
class AdsChestsScreenLink {
public:
    virtual ~AdsChestsScreenLink() = default;
    virtual void ShowWindow() = 0;
};

// PrizeMachineController: the prize machine opened with keys after a level.
class PrizeMachineScreenLink {
public:
    virtual ~PrizeMachineScreenLink() = default;
    virtual void ShowPrizeMachine() = 0;
};

// SkinsController: the garage preview and the accumulation prize, as the screens use them.
class SkinsScreenLink {
public:
    virtual ~SkinsScreenLink() = default;
    virtual void ShowHidePreviewCamera(bool show) = 0;
    // The garage shows that skin's car, until RemovePreviewObj.
    virtual void PreparePreview(int skinIndex) = 0;
    virtual void RemovePreviewObj() = 0;
    // A random not-owned Accumulation skin, or -1 when none is left.
    virtual int GetRandomSkinForAccumulation() const = 0;
    // IconUnlocked of the skin; empty (logged) for an index not in the catalogue.
    virtual std::string GetIconForSkin(int skinIndex) const = 0;
};
