// RewardWindowsDriver: the autoplay's use of the reward windows. Each frame it looks at the windows a
// player sees on the main screen and after a level and picks the press a player would make: a claim
// button of the daily window (either of them, so now and then the multiplied claim with its video;
// only the plain one for a player who takes no video offers), the ads chest's video button, a closed
// prize-machine chest while keys are left and the machine's video for more keys; and once per visit
// of the main screen, when the coins reach a skin's price, the garage button, the garage's buy button
// (a random skin of the page it opens on) and, should the bought skin not be worn once its selector
// is done, that skin's button. What it leaves up (a countdown, a skip, a tap-to-continue, the garage)
// the autoplay's plain continue closes. While a full-screen ad is up, or a window is still moving, it
// asks the autoplay to wait, as a finger would.
//
// It also keeps the session's tally: each window's openings (seen as it starts to show) and what was
// taken in them (seen in the profile and the windows). It only decides and observes: AutoplayDriver
// makes the press. Main thread; allocates nothing per frame once its button list has grown.
#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/object/object.h"

class AdsChestsWindowController;
class CustomizeWindowController;
class DailyWindowController;
class GameManager;
class GuiController;
class PrizeMachineController;
class PrizeMachineWindowController;

namespace platform {
class Button;
class GameObject;
}  // namespace platform

struct RewardTally {
    int dailiesOpened = 0;
    int adsChestsOpened = 0;
    int prizeMachinesOpened = 0;
    int customiseOpened = 0;
    int dailiesClaimed = 0;
    // Claims made through the multiplied button's video.
    int multipliedDailies = 0;
    // Ads chests whose video was watched and whose prize came out.
    int adsChestsTaken = 0;
    int prizeChestsOpened = 0;
    int keyVideos = 0;
    int skinsBought = 0;
    int skinsWorn = 0;

    // "windowsOpened" {dailies, adsChests, prizeMachine, customise} and the other counts.
    void AddTo(nlohmann::ordered_json& line) const;
};

class RewardWindowsDriver {
public:
    // Frames to leave a window after a press, so its answer (a video, a refresh) lands first.
    int SettleFrames = 15;
    // Presses of one daily claim button, this many frames apart, before the other is tried.
    int ClaimPressesPerButton = 3;
    // A player who watches no video leaves the daily window's multiplied claim and the ads chest's
    // and the prize machine's video buttons.
    bool TakesVideoOffers = true;
    int ClaimRetryFrames = 50;
    // Frames to wait for the garage button to become pressable on the main screen.
    int EntryWaitFrames = 60;

    struct Decision {
        // Nothing else may be pressed this frame.
        bool wait = false;
        // The button to press, or null.
        const platform::Button* press = nullptr;
    };

    // `onMainScreen`: the autoplay waits on the main screen to start a level, so the garage may be
    // visited.
    Decision Decide(GameManager& gameManager, const GuiController& gui, bool onMainScreen);
    const RewardTally& tally() const { return _tally; }
    // A level has started: the next visit of the main screen may go to the garage again.
    void LevelStarted() {
        _garageVisited = false;
        _garageEntryWaits = 0;
    }

private:
    void FindWindows();
    void Observe(const GameManager& gameManager, const GuiController& gui);
    Decision Daily();
    Decision AdsChest();
    Decision PrizeMachine(const GameManager& gameManager, const GuiController& gui);
    Decision Garage(const GameManager& gameManager);
    // The main screen's garage button, when the coins reach a skin's price and this visit of the
    // main screen has not been to the garage yet.
    Decision GarageEntry(GameManager& gameManager, const GuiController& gui);
    Decision Press(const platform::Button* button, int settleFrames);
    // The daily window's claim without a video, when it can be pressed.
    const platform::Button* PlainClaim() const;
    // The machine's pressable button that neither closes it nor is a chest: its video for keys.
    const platform::Button* KeyVideoButton(const GuiController& gui);
    // One of the pressable buttons under `root` (an inactive root has none), or null; `pick`
    // chooses among them, counted from 0.
    const platform::Button* ButtonUnder(const platform::GameObject* root, int pick);

    platform::Ref<DailyWindowController> _daily;
    platform::Ref<AdsChestsWindowController> _adsChest;
    platform::Ref<PrizeMachineWindowController> _machineWindow;
    platform::Ref<PrizeMachineController> _machine;
    platform::Ref<CustomizeWindowController> _garage;

    RewardTally _tally;
    int _settle = 0;
    bool _dailyUp = false;
    bool _adsChestUp = false;
    bool _machineUp = false;
    bool _customiseUp = false;
    bool _adsChestPrizeShown = false;
    bool _adsChestVideoPressed = false;
    bool _keyVideoPressed = false;
    bool _rewardedSinceClaimPress = false;
    bool _purchaseShown = false;
    bool _garageVisited = false;
    int _garageEntryWaits = 0;
    // Skins owned when the buy button was pressed, and the skin that purchase brought (-1: none).
    std::size_t _ownedBeforePurchase = 0;
    int _boughtSkin = -1;
    int _lastWornSkin = -1;
    int _claimAttempts = 0;
    int _claimOffset = 0;
    int _lastDay = 0;
    int _lastOpenedChests = 0;
    int _lastKeyVideos = 0;
    std::vector<platform::Button*> _buttons;
};
