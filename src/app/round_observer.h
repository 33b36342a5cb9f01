// RoundObserver: the autoplay's record of one battle round, gathered only from the round's public
// state (the zone controller's cycle flag, bot list, agents and car bodies), never from hooks in
// gameplay code. Observe once a frame while the level runs; Finish when it ends. It counts the zone
// cycles, the bots destroyed at each cycle end, the bot-cycles started and those in which the bot
// was inside the zone when the timer ended, the longest time a living bot stood still (under
// 1 mph) outside the zone while a cycle ran, the bots' falls (a car put back from the water jumps
// further in one frame than it can drive), their full-lock steering swaps from one side to the other
// within a second, with the bot-seconds driven, and the longest time a bot lay on its side or roof.
// Every bot-cycle that ends outside the zone is put down to one cause (RoundMisses).
#pragma once

#include <vector>

#include "platform/object/math.h"

class SafeZonesController;

// Why bot-cycles ended outside the zone: the bot fell in that cycle; it had been inside and left
// just after touching another car (knocked out) or untouched (drove out, circling its destination);
// it never got in but spent a while near the edge (crowded out), or it did not (the zone was too far
// for the timer).
struct RoundMisses {
    int fell = 0;
    int knocked = 0;
    int droveOut = 0;
    int nearEdge = 0;
    int far = 0;
};

struct RoundReport {
    int bots = 0;
    int cycles = 0;
    std::vector<int> destroyed;
    int botCycles = 0;
    int botCyclesReached = 0;
    float stillMax = 0;
    int falls = 0;
    int lockSwaps = 0;
    float botSeconds = 0;
    float flippedMax = 0;
    RoundMisses misses;
};

class RoundObserver {
public:
    // Below this speed (miles per hour) a bot stands still.
    static constexpr float STILL_SPEED_MPH = 1.0f;
    // A jump of more than this in one frame (metres) is a respawn after a fall.
    static constexpr float FALL_JUMP = 8.0f;
    // A steer angle this share of the lock or more is full lock.
    static constexpr float FULL_LOCK_SHARE = 0.98f;
    // Full lock to one side, then to the other within this time (seconds), is a swap.
    static constexpr float LOCK_SWAP_TIME = 1.0f;
    // A car whose up direction has less than this upward component lies on its side or roof.
    static constexpr float FLIPPED_UP = 0.5f;
    // A bot that never got in but spent CROWDED_TIME (seconds) within NEAR_EDGE (metres) of the
    // zone's edge was crowded out rather than too far.
    static constexpr float NEAR_EDGE = 6.0f;
    static constexpr float CROWDED_TIME = 3.0f;
    // Seconds at a cycle's start in which the agents still show the last cycle.
    static constexpr float CYCLE_SETTLE = 1.0f;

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
    void TrackCars(const SafeZonesController& zones, float deltaTime);
    void TrackEntries(const SafeZonesController& zones, float deltaTime);
    void CountMiss(std::size_t i);

    // What the observer remembers of one bot between frames.
    struct BotTrack {
        platform::Vector3 position{0};
        bool placed = false;
        int lockSide = 0;
        float sinceLock = 0;
        float flipped = 0;
        // This cycle: the bot fell, was inside at some moment, left right after a contact.
        bool fell = false;
        bool inside = false;
        bool wasInside = false;
        bool knockedOut = false;
        float nearEdge = 0;
    };

    RoundReport _report;
    bool _wasRunning = false;
    int _destroyedAtCycleStart = 0;
    float _cycleTime = 0;
    std::vector<float> _stillTime;
    std::vector<BotTrack> _tracks;
};
