/*
 * Samples the zone controller once a frame and boils what it sees down to one report per round.
 * The rise and fall of the countdown flag mark where a cycle starts and ends: the start takes
 * baselines and clears the per-cycle notes, the end sorts each living bot into reached or a cause
 * of missing. In between, the trackers keep those notes in one BotTrack per bot, indexed like the
 * controller's bot list. Begin must come before a round's first Observe, and Finish after its
 * last, since a cycle's destroyed count is otherwise stored only when the next one starts.
 */
#include "app/round_observer.h"

#include <algorithm>

#include "platform/object/game_object.h"
#include "platform/object/transform.h"
#include "platform/physics/rigid_body.h"
#include "platform/time/time.h"
#include "round/safe_zones_controller.h"
#include "vehicles/ai_car_controller.h"
#include "vehicles/safe_zone_agent.h"
#include "vehicles/vantor_ai_control.h"
#include "vehicles/vantor_controller.h"

namespace {

// At this factor the 1 mph standstill limit is about 0.447 m/s.
constexpr float kMetresPerSecondToMph = 2.23693629f;

// An empty slot counts as destroyed, so DestroyedCount includes it.
bool Living(const SafeZonesController& zones, std::size_t i) {
    const AICarController* bot = zones.Bots[i].get();
    return bot && !bot->IsDestroyed;
}

bool Inside(const SafeZonesController& zones, std::size_t i) {
    const SafeZoneAgent* agent = i < zones._botsAgents.size() ? zones._botsAgents[i].get() : nullptr;
    return agent && agent->SafeZoneStatus;
}

const VantorController* CarOf(const SafeZonesController& zones, std::size_t i) {
    return i < zones._carsControllersBots.size() ? zones._carsControllersBots[i].get() : nullptr;
}

// The bot touched another car within the last second (its driver is still steering past it).
bool InContact(const VantorController* car) {
    const VantorAIControl* driver = car ? car->GetComponent<VantorAIControl>() : nullptr;
    return driver && driver->m_AvoidOtherCarTime > platform::Time::time();
}

// Height is left out, so a car on a slope is measured to the zone's edge as on a map.
float FlatDistance(platform::Vector3 a, platform::Vector3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

void RoundObserver::Begin() {
    _report = {};
    _wasRunning = false;
    _destroyedAtCycleStart = 0;
    _cycleTime = 0;
    _stillTime.clear();
    _tracks.clear();
}

int RoundObserver::DestroyedCount(const SafeZonesController& zones) {
    int count = 0;
    for (std::size_t i = 0; i < zones.Bots.size(); ++i) count += Living(zones, i) ? 0 : 1;
    return count;
}

void RoundObserver::Observe(const SafeZonesController& zones, float deltaTime) {
    const bool running = zones._countdownRunning;
    if (running && !_wasRunning) CycleStarted(zones);
    // Judged before TrackCars runs, so the causes rest on the notes up to the previous frame.
    if (!running && _wasRunning) CycleEnded(zones);
    _wasRunning = running;
    if (running) {
        TrackStillBots(zones, deltaTime);
        TrackEntries(zones, deltaTime);
    }
    TrackCars(zones, deltaTime);
}

void RoundObserver::CycleStarted(const SafeZonesController& zones) {
    const int destroyed = DestroyedCount(zones);
    // With 2 bots gone at the first start and 5 at the second, this stores 3 for the first cycle.
    if (_report.cycles > 0) _report.destroyed.push_back(destroyed - _destroyedAtCycleStart);
    _destroyedAtCycleStart = destroyed;
    _report.bots = static_cast<int>(zones.Bots.size());
    ++_report.cycles;
    _report.botCycles += _report.bots - destroyed;
    _stillTime.assign(zones.Bots.size(), 0.0f);
    _cycleTime = 0;
    _tracks.resize(zones.Bots.size());
    // Position, steering and flip time carry over between cycles. So does the inside flag, which
    // may set knockedOut on the first tracked frame; CountMiss reads that only after a real entry,
    // which clears it.
    for (BotTrack& track : _tracks) {
        track.fell = false;
        track.wasInside = false;
        track.knockedOut = false;
        track.nearEdge = 0;
    }
}

void RoundObserver::CycleEnded(const SafeZonesController& zones) {
    for (std::size_t i = 0; i < zones.Bots.size(); ++i) {
        if (!Living(zones, i)) continue;
        if (Inside(zones, i))
            ++_report.botCyclesReached;
        else
            CountMiss(i);
    }
}

// The order ranks the causes: a fall outweighs having been inside, and that outweighs time near
// the edge.
void RoundObserver::CountMiss(std::size_t i) {
    const BotTrack& track = _tracks[i];
    RoundMisses& misses = _report.misses;
    if (track.fell) {
        ++misses.fell;
    } else if (track.wasInside) {
        ++(track.knockedOut ? misses.knocked : misses.droveOut);
    } else {
        ++(track.nearEdge >= CROWDED_TIME ? misses.nearEdge : misses.far);
    }
}

void RoundObserver::TrackEntries(const SafeZonesController& zones, float deltaTime) {
    _cycleTime += deltaTime;
    if (_cycleTime < CYCLE_SETTLE) return;
    _tracks.resize(zones.Bots.size());
    for (std::size_t i = 0; i < zones.Bots.size(); ++i) {
        BotTrack& track = _tracks[i];
        const bool inside = Living(zones, i) && Inside(zones, i);
        if (inside) track.knockedOut = false;
        if (track.inside && !inside) track.knockedOut = InContact(CarOf(zones, i));
        track.inside = inside;
        track.wasInside = track.wasInside || inside;
        const VantorController* car = CarOf(zones, i);
        // Negative inside the zone: 25 m from the centre of a 20 m zone gives 5, which is near. A
        // bot without a car gets a value just past the limit.
        const float toEdge = car ? FlatDistance(car->transform().position(), zones.GetRealCurrentZone()) -
                                       zones.CurrentZoneRadius()
                                 : NEAR_EDGE + 1;
        if (!inside && toEdge <= NEAR_EDGE) track.nearEdge += deltaTime;
    }
}

void RoundObserver::TrackStillBots(const SafeZonesController& zones, float deltaTime) {
    _stillTime.resize(zones.Bots.size(), 0.0f);
    for (std::size_t i = 0; i < zones.Bots.size(); ++i) {
        const VantorController* car = CarOf(zones, i);
        const platform::RigidBody* body = car ? car->body() : nullptr;
        const bool still = body && glm::length(body->velocity()) * kMetresPerSecondToMph < STILL_SPEED_MPH;
        // One moving frame restarts the clock, so stillMax is the longest unbroken stretch.
        if (!Living(zones, i) || Inside(zones, i) || !still) {
            _stillTime[i] = 0;
            continue;
        }
        _stillTime[i] += deltaTime;
        _report.stillMax = std::max(_report.stillMax, _stillTime[i]);
    }
}

void RoundObserver::TrackCars(const SafeZonesController& zones, float deltaTime) {
    _tracks.resize(zones.Bots.size());
    for (std::size_t i = 0; i < zones.Bots.size(); ++i) {
        const VantorController* car = CarOf(zones, i);
        BotTrack& track = _tracks[i];
        if (!Living(zones, i) || !car) {
            // Forgetting the position keeps a car that appears here later from being taken for a
            // fall.
            track = {};
            continue;
        }
        const platform::Transform& at = car->transform();
        // At 60 frames a second, 8 m in one frame would be 480 m/s.
        if (track.placed && glm::distance(at.position(), track.position) > FALL_JUMP) {
            ++_report.falls;
            track.fell = true;
        }
        track.position = at.position();
        track.placed = true;
        // An up component of 0.5 is a tilt of 60 degrees.
        track.flipped = at.up().y < FLIPPED_UP ? track.flipped + deltaTime : 0;
        _report.flippedMax = std::max(_report.flippedMax, track.flipped);
        // Also keeps the division below from a zero lock angle.
        if (!zones._countdownRunning || car->m_MaximumSteerAngle <= 0) continue;
        _report.botSeconds += deltaTime;
        const float lock = car->CurrentSteerAngle() / car->m_MaximumSteerAngle;
        const int side = lock >= FULL_LOCK_SHARE ? 1 : lock <= -FULL_LOCK_SHARE ? -1 : 0;
        track.sinceLock += deltaTime;
        // The clock restarts on each full-lock frame, so it measures the gap since the lock was
        // released: right 0.6 s after left is a swap, after 1.2 s it is not.
        if (track.sinceLock > LOCK_SWAP_TIME) track.lockSide = 0;
        if (side == 0) continue;
        if (side == -track.lockSide) ++_report.lockSwaps;
        track.lockSide = side;
        track.sinceLock = 0;
    }
}

void RoundObserver::Finish(const SafeZonesController* zones) {
    if (zones && _report.cycles > 0)
        _report.destroyed.push_back(DestroyedCount(*zones) - _destroyedAtCycleStart);
}
