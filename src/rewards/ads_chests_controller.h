// AdsChestsController: the scene singleton behind the ads chest offered after some won levels. It
// holds the weighted table of coins and skins and draws the prize once the chest's rewarded video
// was watched; owned skins are out of the draw. The prize is granted and stored before the window
// shows it. The GUI opens it (ShowWindow) and the game manager reports the video
// (OnRewardedSuccess). Main thread only.
#pragma once

#include <vector>

#include "core/game_manager_links.h"
#include "core/generic_mb_singletone.h"
#include "gui/gui_links.h"
#include "platform/object/object.h"
#include "rewards/chest_reward.h"

class AdsChestsWindowController;

class AdsChestsController : public GenericMBSingletone<AdsChestsController>,
                            public AdsChestsLink,
                            public AdsChestsScreenLink {
public:
    // The table in draw order (scene setting).
    std::vector<ChestReward> Rewards;

    void ShowWindow() override;
    void InitializeChances();
    void GenerateReward();
    void OnRewardedSuccess() override;
    void OnRewardedFailure();
    bool HasRewardLeft() const override;

private:
    AdsChestsWindowController* Window();

    platform::Ref<AdsChestsWindowController> _adsChestsWindowController;
    // The last integer of the draw after InitializeChances (-1: nothing open).
    int _lastChance = -1;
};
