// RoundObserver: the autoplay's record of one battle round, gathered only from the round's public
// state (the zone controller's cycle flag, bot list, agents and car bodies), never from hooks in
// gameplay code. Observe once a frame while the level runs; Finish when it ends. It counts the zone
// cycles, the bots destroyed at each cycle end, the bot-cycles started and those in which the bot
// was inside the zone when the timer ended, and the longest time a living bot stood still (under
// 1 mph) outside the zone while a cycle ran.
#pragma once

#include <vector>

class SafeZonesController;

struct RoundReport {
    int bots = 0;
    int cycles = 0;
    std::vector<int> destroyed;
    int botCycles = 0;
    int botCyclesReached = 0;
    float stillMax = 0;
};

class RoundObserver {
public:
    // Below this speed (miles per hour) a bot stands still.
    static constexpr float STILL_SPEED_MPH = 1.0f;

    void Begin();
    void Observe(const SafeZonesController& zones, float deltaTime);
    // Closes the last cycle's destroyed count.
    void Finish(const SafeZonesController* zones);
    const RoundReport& report() const { return _report; }

private:
    static int DestroyedCount(const SafeZonesController& zones);
    void CycleStarted(const SafeZonesController& zones);
    void CycleEnded(const SafeZonesController& zones);
    void TrackStillBots(const SafeZonesController& zones, float deltaTime);

    RoundReport _report;
    bool _wasRunning = false;
    int _destroyedAtCycleStart = 0;
    std::vector<float> _stillTime;
};
