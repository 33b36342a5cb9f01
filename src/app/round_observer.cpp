#include "app/round_observer.h"

#include <algorithm>

#include "platform/object/game_object.h"
#include "platform/object/transform.h"
#include "platform/physics/rigid_body.h"
#include "round/safe_zone_agent.h"
#include "round/safe_zones_controller.h"
#include "vehicles/ai_car_controller.h"
#include "vehicles/vantor_controller.h"

namespace {

constexpr float kMetresPerSecondToMph = 2.23693629f;

bool Living(const SafeZonesController& zones, std::size_t i) {
    const AICarController* bot = zones.Bots[i].get();
    return bot && !bot->IsDestroyed;
}

bool Inside(const SafeZonesController& zones, std::size_t i) {
    const SafeZoneAgent* agent = i < zones._botsAgents.size() ? zones._botsAgents[i].get() : nullptr;
    return agent && agent->SafeZoneStatus;
}

}  // namespace

void RoundObserver::Begin() {
    _report = {};
    _wasRunning = false;
    _destroyedAtCycleStart = 0;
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
    if (!running && _wasRunning) CycleEnded(zones);
    _wasRunning = running;
    if (running) TrackStillBots(zones, deltaTime);
    TrackCars(zones, deltaTime);
}

void RoundObserver::CycleStarted(const SafeZonesController& zones) {
    const int destroyed = DestroyedCount(zones);
    if (_report.cycles > 0) _report.destroyed.push_back(destroyed - _destroyedAtCycleStart);
    _destroyedAtCycleStart = destroyed;
    _report.bots = static_cast<int>(zones.Bots.size());
    ++_report.cycles;
    _report.botCycles += _report.bots - destroyed;
    _stillTime.assign(zones.Bots.size(), 0.0f);
}

void RoundObserver::CycleEnded(const SafeZonesController& zones) {
    for (std::size_t i = 0; i < zones.Bots.size(); ++i) {
        if (Living(zones, i) && Inside(zones, i)) ++_report.botCyclesReached;
    }
}

void RoundObserver::TrackStillBots(const SafeZonesController& zones, float deltaTime) {
    _stillTime.resize(zones.Bots.size(), 0.0f);
    for (std::size_t i = 0; i < zones.Bots.size(); ++i) {
        const VantorController* car =
            i < zones._carsControllersBots.size() ? zones._carsControllersBots[i].get() : nullptr;
        const platform::RigidBody* body = car ? car->body() : nullptr;
        const bool still = body && glm::length(body->velocity()) * kMetresPerSecondToMph < STILL_SPEED_MPH;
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
        const VantorController* car =
            i < zones._carsControllersBots.size() ? zones._carsControllersBots[i].get() : nullptr;
        BotTrack& track = _tracks[i];
        if (!Living(zones, i) || !car) {
            track = {};
            continue;
        }
        const platform::Transform& at = car->transform();
        if (track.placed && glm::distance(at.position(), track.position) > FALL_JUMP) ++_report.falls;
        track.position = at.position();
        track.placed = true;
        track.flipped = at.up().y < FLIPPED_UP ? track.flipped + deltaTime : 0;
        _report.flippedMax = std::max(_report.flippedMax, track.flipped);
        if (!zones._countdownRunning || car->m_MaximumSteerAngle <= 0) continue;
        _report.botSeconds += deltaTime;
        const float lock = car->CurrentSteerAngle() / car->m_MaximumSteerAngle;
        const int side = lock >= FULL_LOCK_SHARE ? 1 : lock <= -FULL_LOCK_SHARE ? -1 : 0;
        track.sinceLock += deltaTime;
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
