// AutoplayDriver: plays the game headless the way a player would. It ticks the consent box and
// presses OK when the consent window shows, taps the main screen's tap area, plays the battle round
// with one finger (PlayerDriver decides; this turns the decision into a pointer held on the game
// screen and dragged sideways, the joystick's horizontal axis, and into taps of the reset button),
// uses the reward windows as RewardWindowsDriver decides (daily claims, the ads chest's video,
// prize-machine chests, a skin bought in the garage), takes the result screens' plain continue and
// closes what is left, and repeats for a number of levels. Every press is a pointer event injected
// where a finger would touch. After each level it writes one JSON line to the output (and to the
// report, when given): level, entry, result, score, best, coins, duration (game seconds), then the
// round's figures as RoundObserver gathers them: arena, bots, cycles, destroyed, botCycles,
// botCyclesReached, stillMax, then coinsBanked, keys, skinsOwned and accumulation. When the last level's
// windows are done it writes one closing line: {"session": {"levels", "carSeconds" (the cars alive, bots and
// the player's, summed over the game seconds of every round), the reward tally, "ads" (interstitials,
// rewarded videos and banners shown)}, coinsBanked, keys, skinsOwned, accumulation}. A player profile makes
// its finger late, unsteady or shy of videos (PlayerHand); a replay feeds the recorded pointer events in
// place of its own presses, which the input then holds back. Lives in the persistent scene, so it survives
// the boot's scene change.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "app/player_driver.h"
#include "app/player_hand.h"
#include "app/reward_windows_driver.h"
#include "app/round_observer.h"
#include "lab/autoplay_profile.h"
#include "platform/object/component.h"
#include "platform/object/math.h"

class GameManager;
class GuiController;
class SafeZonesController;
class CarUserController;
class SessionRecording;

class AutoplayDriver : public platform::Component {
public:
    // Call once after AddComponent; `report` may be null.
    void Configure(int levels, std::ostream& output, std::ostream* report);
    // Plays as the profile's kind of player; `seed` seeds its unsteadiness.
    void SetProfile(const AutoplayProfile& profile, std::uint64_t seed);
    // Each frame, the recording's pointer events of that frame are fed before anything else.
    void SetReplay(SessionRecording* replay) { _replay = replay; }
    // The level last started (0 before the first).
    int LevelUnderWay() const { return _record.level; }
    bool Finished() const { return _finished; }
    int LevelsPlayed() const { return _levelsPlayed; }
    const RewardTally& Rewards() const { return _windows.tally(); }

    void Update() override;

private:
    enum class Phase { Booting, MainScreen, Starting, Driving, Results };

    struct LevelRecord {
        int level = 0;
        int entry = 0;
        std::string arena;
        float startTime = 0;
    };

    bool PassConsentWindow();
    // Notices a level's start and end from the game manager's running flag.
    void FollowLevel(GameManager& gameManager);
    void TapMainScreen(GuiController& gui);
    void Drive(GameManager& gameManager);
    void ApplyFinger(const FingerInput& finger, const CarUserController& car);
    void LiftFinger();
    void TapResetButton();
    void TakePlainContinue(GuiController& gui);
    // True when the reward windows take this frame (a press, or waiting on a video or a window).
    bool UseRewardWindows(GameManager& gameManager, const GuiController& gui);
    bool Tap(const platform::Component& control);
    void WriteRecord(bool won);
    void WriteSessionLine();
    void WriteLine(const std::string& text);
    void CountAds();

    std::ostream* _output = nullptr;
    std::ostream* _report = nullptr;
    int _levelsToPlay = 1;
    int _levelsPlayed = 0;
    double _carSeconds = 0;
    bool _finished = false;
    Phase _phase = Phase::Booting;
    // Frames to wait before the next tap: a press and its release take two frames.
    int _tapCooldown = 0;
    int _startDeadline = 0;
    LevelRecord _record;
    PlayerDriver _player;
    PlayerHand _hand;
    SessionRecording* _replay = nullptr;
    struct AdsShown {
        int interstitials = 0;
        int rewarded = 0;
        int banners = 0;
    } _ads;
    bool _bannerUp = false;
    bool _adsHeard = false;
    RewardWindowsDriver _windows;
    RoundObserver _observer;
    bool _fingerDown = false;
    platform::Vector2 _pressPoint{0, 0};
    float _levelTimeLimit = 1200.0f;
};
