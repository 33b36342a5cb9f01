// PlayerDriver: the autoplay's finger on the player's car. Each frame it looks at what a player sees
// (the car, the active zone and the game screen's reset button) and decides what the finger does:
// hold, and how far to drag sideways, that is the joystick's horizontal axis. It heads for the
// active zone along a nav path and, near its centre, creeps in with short presses (a fresh press
// starts the acceleration curve from nothing, so it all but stops the car) and rests there; a car
// that makes no headway outside the zone is freed with the reset button, and a press that the stick did not
// take (something lay over it) is lifted and made again, as a player would.
//
// It only decides: AutoplayDriver turns the decision into pointer events. It never moves the car,
// calls gameplay operations or reads anything a player could not see. Main thread.
#pragma once

#include "platform/nav/nav_mesh.h"
#include "platform/object/math.h"

class CarUserController;
class SafeZonesController;

struct FingerInput {
    bool held = false;
    // Wanted joystick horizontal axis in [-1, 1]; positive steers right.
    float steer = 0;
    // Lift and tap the game screen's reset button.
    bool tapReset = false;
};

class PlayerDriver {
public:
    // Inside this share of the zone radius, or within CreepReach metres of the centre, the car creeps
    // to the centre; inside RestShare of the radius it stops and the finger rests.
    float OrbitShare = 0.8f;
    float CreepReach = 8.0f;
    float RestShare = 0.5f;
    // Seconds of one creeping press.
    float CreepPress = 0.8f;
    // A path corner within this distance counts as reached.
    float CornerReach = 4.0f;
    // Bearing (degrees) that gives full stick.
    float FullSteerBearing = 35.0f;
    // Seconds between path plans while driving.
    float ReplanInterval = 1.0f;
    // Seconds outside the zone without getting StuckDistance metres on before the reset button is
    // pressed.
    float StuckTime = 3.0f;
    float StuckDistance = 3.0f;
    // Seconds a wanted deflection may go unshown by the stick before the finger is lifted.
    float UnansweredTime = 0.3f;

    void Begin();
    FingerInput Decide(const CarUserController& car, const SafeZonesController& zones, float deltaTime,
                       bool resetButtonShown);

private:
    void Plan(platform::Vector3 from, platform::Vector3 zone);
    platform::Vector3 NextCorner(platform::Vector3 position);
    FingerInput Creep(const CarUserController& car, platform::Vector3 zone, float toCentre, float radius,
                      float deltaTime);
    bool Stuck(platform::Vector3 position, bool outside, float deltaTime);
    bool Unanswered(const CarUserController& car, const FingerInput& finger, float deltaTime);

    platform::NavMeshPath _path;
    std::size_t _corner = 0;
    platform::Vector3 _plannedZone{0};
    float _sincePlan = 0;
    float _stuckFor = 0;
    platform::Vector3 _stuckAnchor{0};
    float _wantedSteer = 0;
    float _pressedFor = 0;
    float _unansweredFor = 0;
};
