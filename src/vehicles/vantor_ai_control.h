// VantorAIControl: on the bot's car object next to its VantorController, the bot's driver. Every
// physics step it steers towards the target (the shell's waypoint) with a slow Perlin lateral
// wander, sets a desired speed from the car's top speed under distance or cornering caution (the
// distance caution at a path corner in proportion to how sharply the path turns there), and
// calls VantorController::Move with the throttle or brake that closes the gap. Touching another
// bot makes it aim past that bot for a second (slower when the other is ahead). A reverse manoeuvre
// frees a pinned car: it starts when the car has made no headway with the throttle on for
// StuckTimeForReverse (moved no further than HeadwayDistance), or when it touches a car ahead of it (a bot or
// the player's) while almost still, never from a contact behind. The car then backs up counter-steered (its
// nose swings towards the target) for at least MinReverseTime and at most MaxReverseTime, and stops once
// nothing lies within MaxRaycastDistance ahead or to the sides or once it no longer backs; then
// the planner plans the path again from where the car is. A bot on its side or roof for
// FlipRecoveryTime is put back on its wheels. On the last leg to its destination the bot keeps to
// a speed from which it could stop there; once its centre is ParkDepth inside the zone's edge (or
// CrowdedParkDepth while it touches another car) and the zone counts it in, it brakes, stops and
// holds (a car touching it does not make it back away) until it is pushed out of that depth or the
// next zone is set. A bot whose target is missing or that is not driving holds full brakes.
// Allocates nothing per step; ray casts only while reversing. Main thread, fixed step.
#pragma once

#include "platform/object/component.h"
#include "platform/object/math.h"
#include "platform/object/object.h"

namespace platform {
class RigidBody;
class Transform;
}  // namespace platform
class VantorController;

enum class BrakeCondition { NeverBrake = 0, TargetDirectionDifference = 1, TargetDistance = 2 };

class VantorAIControl final : public platform::Component {
public:
    float m_CautiousSpeedFactor = 0.05f;
    float m_CautiousMaxAngle = 50;
    float m_CautiousMaxDistance = 100;
    float m_CautiousAngularVelocityFactor = 30;
    float m_SteerSensitivity = 0.05f;
    float m_AccelSensitivity = 0.04f;
    float m_BrakeSensitivity = 1;
    float m_LateralWanderDistance = 3;
    float m_LateralWanderSpeed = 0.1f;
    float m_AccelWanderAmount = 0.1f;
    float m_AccelWanderSpeed = 0.1f;
    BrakeCondition m_BrakeCondition = BrakeCondition::TargetDistance;
    bool m_Driving = false;
    platform::Ref<platform::Transform> m_Target;
    bool m_StopWhenTargetReached = false;
    float m_ReachTargetThreshold = 2;
    float MaxRaycastDistance = 10;
    // Miles per hour.
    float SpeedLimitForReverseMove = 1;
    // With at least StuckThrottle the car should get further than HeadwayDistance (metres) within
    // StuckTimeForReverse (seconds); when it does not, it reverses. A bot crawling round its
    // destination asks for little throttle.
    float HeadwayDistance = 1;
    float StuckThrottle = 0.5f;
    float StuckTimeForReverse = 2;
    // Seconds a reverse lasts at least and at most.
    float MinReverseTime = 0.8f;
    float MaxReverseTime = 2.5f;
    // Steering input held while reversing, against the target's side.
    float ReverseSteer = 1;
    // Below this backward speed (mph) a reversing car no longer backs.
    float BackingSpeed = 0.5f;
    // Seconds after a reverse in which a contact starts no new one.
    float ContactReverseRest = 1.5f;
    // A car whose up direction has less than this upward component lies on its side or roof; after
    // this many seconds so it is put back on its wheels.
    float FlippedUp = 0.5f;
    float FlipRecoveryTime = 1.5f;
    // Arrival: on the last leg the desired speed is at most the speed (mph) from which braking at
    // ArrivalDeceleration (m/s^2) stops the car at its destination, and at least ArrivalSpeed.
    float ArrivalDeceleration = 4;
    float ArrivalSpeed = 4;
    // Metres inside the zone's edge where a bot stops and holds.
    float ParkDepth = 1;
    // Touching another car, it stops once its centre is this far inside (pushing on into the
    // crowd would only shove the others out).
    float CrowdedParkDepth = 0;

    // State.
    platform::Ref<VantorController> m_CarController;
    float m_RandomPerlin = 0;
    float m_AvoidOtherCarTime = 0;
    float m_AvoidOtherCarSlowdown = 1;
    float m_AvoidPathOffset = 0;
    bool _needReverse = false;
    float _stuckTime = 0;
    platform::Vector3 _headwayAnchor{0};
    float _reverseTime = 0;
    float _reverseSteer = 0;
    float _reverseEndTime = -1e9f;
    float _flippedTime = 0;
    bool _parked = false;

    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionStay(platform::Collision& collision) override;

    void SetTarget(platform::Transform* target);

    // The speed (mph) the driver aims for this step, before avoidance slows it.
    float DesiredSpeed() const;

    // Starts the reverse manoeuvre, counter-steered against the target's side.
    void StartReverse();

private:
    void Drive();
    bool Park();
    float ArrivalLimit() const;
    float CornerShare() const;
    void TrackHeadway(float accel);
    void Reverse();
    void EndReverse();
    bool Flipped();
    bool ObstacleAround() const;
    float ForwardSpeed() const;
    platform::RigidBody* Body() const;
};
