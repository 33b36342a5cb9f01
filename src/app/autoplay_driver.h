// AutoplayDriver: plays the game headless the way a player would. It ticks the consent box and
// presses OK when the consent window shows, taps the main screen's tap area, drives the player's
// car through the level's coins into its finish or fail volume (chosen by a seeded draw), takes
// the result screens' plain continue, and repeats for a number of levels. Every tap is a pointer
// press and release injected at the control's place on screen. After each level it writes one
// JSON line to the output: level, entry, result, score, best, coins, duration (game seconds).
// Lives in the persistent scene, so it survives the boot's scene change.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/object/component.h"
#include "platform/object/math.h"
#include "platform/random/random.h"

class GameManager;
class GuiController;

class AutoplayDriver : public platform::Component {
public:
    // Call once after AddComponent.
    void Configure(int levels, std::uint64_t seed, std::ostream& output);
    bool Finished() const { return _finished; }
    int LevelsPlayed() const { return _levelsPlayed; }

    void Update() override;
    void FixedUpdate() override;

private:
    enum class Phase { Booting, MainScreen, Starting, Driving, Results };

    struct LevelRecord {
        int level = 0;
        int entry = 0;
        float startTime = 0;
    };

    bool PassConsentWindow();
    // Notices a level's start and end from the game manager's running flag.
    void FollowLevel(GameManager& gameManager);
    void TapMainScreen(GuiController& gui);
    void PlanRoute(GameManager& gameManager);
    void TakePlainContinue(GuiController& gui);
    bool Tap(const platform::Component& control);
    void WriteRecord(bool won);

    std::ostream* _output = nullptr;
    int _levelsToPlay = 1;
    int _levelsPlayed = 0;
    bool _finished = false;
    Phase _phase = Phase::Booting;
    // Frames to wait before the next tap: a press and its release take two frames.
    int _tapCooldown = 0;
    platform::RandomGenerator _draws;
    int _startDeadline = 0;
    LevelRecord _record;
    std::vector<platform::Vector3> _route;
    std::size_t _routeIndex = 0;
    float _levelTimeLimit = 120.0f;
};
