#include "app/player_driver.h"

#include <algorithm>
#include <cmath>

#include "platform/object/game_object.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/joystick.h"
#include "round/safe_zones_controller.h"
#include "vehicles/car_user_controller.h"

using platform::Vector3;

namespace {

// Below this speed (m/s) a car inside the zone may rest.
constexpr float kRestSpeed = 1.0f;
// Above this speed (m/s) a creeping car lifts and presses again.
constexpr float kCreepSpeed = 6.0f;
// Seconds a press takes to reach the car.
constexpr float kPressTakes = 0.1f;
// Below this the stick counts as centred.
constexpr float kCentred = 0.01f;

float FlatDistance(Vector3 a, Vector3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Signed angle (degrees) from the car's nose to the target, seen from above; positive is right.
float Bearing(const platform::Transform& car, Vector3 target) {
    const Vector3 local = car.InverseTransformPoint(target);
    return glm::degrees(std::atan2(local.x, local.z));
}

}  // namespace

void PlayerDriver::Begin() {
    _path.ClearCorners();
    _corner = 0;
    _sincePlan = ReplanInterval;
    _stuckFor = 0;
    _wantedSteer = 0;
    _unansweredFor = 0;
    _pressedFor = 0;
}

void PlayerDriver::Plan(Vector3 from, Vector3 zone) {
    _plannedZone = zone;
    _sincePlan = 0;
    _corner = 0;
    // With no path the corners are empty, and NextCorner falls back to the zone itself.
    if (!platform::NavMesh::CalculatePath(from, zone, platform::NavMesh::AllAreas, _path))
        _path.ClearCorners();
}

Vector3 PlayerDriver::NextCorner(Vector3 position) {
    const auto& corners = _path.corners();
    while (_corner + 1 < corners.size() && FlatDistance(position, corners[_corner]) < CornerReach) ++_corner;
    return _corner < corners.size() ? corners[_corner] : _plannedZone;
}

FingerInput PlayerDriver::Decide(const CarUserController& car, const SafeZonesController& zones,
                                 float deltaTime, bool resetButtonShown) {
    FingerInput finger;
    const platform::Transform& transform = car.transform();
    const Vector3 position = transform.position();
    const Vector3 zone = zones.GetRealCurrentZone();
    const float toCentre = FlatDistance(position, zone);
    const float radius = std::max(zones.Radius, 1.0f);
    finger.held = true;
    if (toCentre < std::max(OrbitShare * radius, CreepReach)) {
        finger = Creep(car, zone, toCentre, radius, deltaTime);
    } else {
        _pressedFor = 0;
        _sincePlan += deltaTime;
        if (FlatDistance(zone, _plannedZone) > 0.5f || _sincePlan >= ReplanInterval) Plan(position, zone);
        finger.steer = std::clamp(Bearing(transform, NextCorner(position)) / FullSteerBearing, -1.0f, 1.0f);
    }

    const bool outside = toCentre >= OrbitShare * radius;
    if (Stuck(position, outside, deltaTime) && resetButtonShown) return {false, 0, true};
    if (Unanswered(car, finger, deltaTime)) return {};
    return finger;
}

FingerInput PlayerDriver::Creep(const CarUserController& car, Vector3 zone, float toCentre, float radius,
                                float deltaTime) {
    const platform::RigidBody* body = car.body();
    const float speed = body ? glm::length(body->velocity()) : 0.0f;
    const bool atRest = toCentre < RestShare * radius;
    if (atRest && speed < kRestSpeed) {
        _pressedFor = 0;
        return {};
    }
    // A fresh press drives at the bottom of the acceleration curve: lift once a press has lasted,
    // or at once when the car came in fast or is where it should stop (the next press then all but
    // stops it).
    _pressedFor += deltaTime;
    if (_pressedFor > CreepPress || ((speed > kCreepSpeed || atRest) && _pressedFor > kPressTakes)) {
        _pressedFor = 0;
        return {};
    }
    // Kept within the normal steering range: hard steering would drive at its fixed speed.
    const float limit = car.AngleForBrake * 0.95f;
    const float steer = std::clamp(Bearing(car.transform(), zone) / FullSteerBearing, -limit, limit);
    return {true, steer, false};
}

bool PlayerDriver::Stuck(Vector3 position, bool outside, float deltaTime) {
    // Pushing against a wall jitters the car, so headway is measured, not speed.
    if (!outside || FlatDistance(position, _stuckAnchor) > StuckDistance) {
        _stuckAnchor = position;
        _stuckFor = 0;
        return false;
    }
    _stuckFor += deltaTime;
    if (_stuckFor <= StuckTime) return false;
    _stuckFor = 0;
    return true;
}

bool PlayerDriver::Unanswered(const CarUserController& car, const FingerInput& finger, float deltaTime) {
    // The stick shows last frame's drag: compare it with what was wanted then.
    const float shown = car.Joystick ? car.Joystick->Horizontal() : _wantedSteer;
    const bool ignored = std::abs(_wantedSteer) > 0.2f && std::abs(shown) < kCentred;
    _wantedSteer = finger.held ? finger.steer : 0;
    _unansweredFor = ignored ? _unansweredFor + deltaTime : 0;
    if (_unansweredFor <= UnansweredTime) return false;
    _unansweredFor = 0;
    _wantedSteer = 0;
    return true;
}
