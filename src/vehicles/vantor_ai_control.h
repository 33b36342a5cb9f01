// VantorAIControl: on the bot's car object next to its VantorController, the bot's driver. Every
// physics step it steers towards the target (the shell's waypoint) with a slow Perlin lateral
// wander, sets a desired speed from the car's top speed under distance or cornering caution, and
// calls VantorController::Move with the throttle or brake that closes the gap. Touching another
// bot makes it aim past that bot for a second (slower when the other is ahead); touching one while
// almost still starts a reverse manoeuvre that lasts until nothing lies within MaxRaycastDistance
// ahead or to the sides. A bot whose target is missing or that is not driving holds full brakes.
// Allocates nothing per step; ray casts only while reversing. Main thread, fixed step.
#pragma once

#include "platform/object/component.h"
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

    // State.
    platform::Ref<VantorController> m_CarController;
    float m_RandomPerlin = 0;
    float m_AvoidOtherCarTime = 0;
    float m_AvoidOtherCarSlowdown = 1;
    float m_AvoidPathOffset = 0;
    bool _needReverse = false;

    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionStay(platform::Collision& collision) override;

    void SetTarget(platform::Transform* target);

    // The speed (mph) the driver aims for this step, before avoidance slows it.
    float DesiredSpeed() const;

private:
    void Reverse();
    bool ObstacleAround() const;
    platform::RigidBody* Body() const;
};
