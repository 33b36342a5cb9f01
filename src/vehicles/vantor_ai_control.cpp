#include "vehicles/vantor_ai_control.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/object/game_object.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/random/random.h"
#include "platform/reflect/registry.h"
#include "platform/time/time.h"
#include "vehicles/ai_car_controller.h"
#include "vehicles/car_user_controller.h"
#include "vehicles/vantor_controller.h"
#include "vehicles/vehicle_types.h"

using platform::Mathf;
using platform::Vector3;
namespace math = platform::math;

VANTOR_REGISTER_ENUM(BrakeCondition, {"NeverBrake", 0}, {"TargetDirectionDifference", 1},
                     {"TargetDistance", 2});

VANTOR_REGISTER_COMPONENT(VantorAIControl) {
    type.Field("m_CautiousSpeedFactor", &VantorAIControl::m_CautiousSpeedFactor);
    type.Field("m_CautiousMaxAngle", &VantorAIControl::m_CautiousMaxAngle);
    type.Field("m_CautiousMaxDistance", &VantorAIControl::m_CautiousMaxDistance);
    type.Field("m_CautiousAngularVelocityFactor", &VantorAIControl::m_CautiousAngularVelocityFactor);
    type.Field("m_SteerSensitivity", &VantorAIControl::m_SteerSensitivity);
    type.Field("m_AccelSensitivity", &VantorAIControl::m_AccelSensitivity);
    type.Field("m_BrakeSensitivity", &VantorAIControl::m_BrakeSensitivity);
    type.Field("m_LateralWanderDistance", &VantorAIControl::m_LateralWanderDistance);
    type.Field("m_LateralWanderSpeed", &VantorAIControl::m_LateralWanderSpeed);
    type.Field("m_AccelWanderAmount", &VantorAIControl::m_AccelWanderAmount);
    type.Field("m_AccelWanderSpeed", &VantorAIControl::m_AccelWanderSpeed);
    type.Field("m_BrakeCondition", &VantorAIControl::m_BrakeCondition);
    type.Field("m_Driving", &VantorAIControl::m_Driving);
    type.Field("m_Target", &VantorAIControl::m_Target);
    type.Field("m_StopWhenTargetReached", &VantorAIControl::m_StopWhenTargetReached);
    type.Field("m_ReachTargetThreshold", &VantorAIControl::m_ReachTargetThreshold);
    type.Field("MaxRaycastDistance", &VantorAIControl::MaxRaycastDistance);
    type.Field("SpeedLimitForReverseMove", &VantorAIControl::SpeedLimitForReverseMove);
    type.Field("HeadwayDistance", &VantorAIControl::HeadwayDistance);
    type.Field("StuckThrottle", &VantorAIControl::StuckThrottle);
    type.Field("StuckTimeForReverse", &VantorAIControl::StuckTimeForReverse);
    type.Field("MinReverseTime", &VantorAIControl::MinReverseTime);
    type.Field("MaxReverseTime", &VantorAIControl::MaxReverseTime);
    type.Field("ReverseSteer", &VantorAIControl::ReverseSteer);
    type.Field("BackingSpeed", &VantorAIControl::BackingSpeed);
    type.Field("ContactReverseRest", &VantorAIControl::ContactReverseRest);
    type.Field("FlippedUp", &VantorAIControl::FlippedUp);
    type.Field("FlipRecoveryTime", &VantorAIControl::FlipRecoveryTime);
    type.Field("ArrivalDeceleration", &VantorAIControl::ArrivalDeceleration);
    type.Field("ArrivalSpeed", &VantorAIControl::ArrivalSpeed);
    type.Field("ParkDepth", &VantorAIControl::ParkDepth);
    type.Field("CrowdedParkDepth", &VantorAIControl::CrowdedParkDepth);
}

namespace {

constexpr float kAvoidDuration = 1;
constexpr float kAheadSlowdown = 0.5f;

// Degrees to the right of straight ahead of a point given in a car's local frame.
float Bearing(const Vector3& local) {
    // x comes first so that 0 is straight ahead: local (1, 0, 1) gives 45, (-1, 0, 0) gives -90.
    return std::atan2(local.x, local.z) * math::kRadToDeg;
}

}  // namespace

void VantorAIControl::Awake() {
    m_CarController = GetComponent<VantorController>();
    // A random row of the noise per bot keeps bots from wandering in unison.
    m_RandomPerlin = platform::Random::Range(0.0f, 100.0f);
}

platform::RigidBody* VantorAIControl::Body() const {
    VantorController* car = m_CarController.get();
    return car ? car->body() : nullptr;
}

void VantorAIControl::SetTarget(platform::Transform* target) {
    m_Target = target;
    // Also restarts a bot that stopped on reaching its previous target.
    m_Driving = true;
}

void VantorAIControl::FixedUpdate() {
    VantorController* car = m_CarController.get();
    platform::RigidBody* body = Body();
    if (!car || !body) return;
    if (!m_Target || !m_Driving) {
        car->Move(0, 0, -1, 1);
        return;
    }
    if (Flipped()) return;
    if (car->_lockedMovement) {
        _stuckTime = 0;
        return;
    }
    if (Park()) return;
    if (_needReverse) {
        Reverse();
        return;
    }
    Drive();
}

void VantorAIControl::Drive() {
    VantorController& car = *m_CarController;
    const float time = platform::Time::time();
    float desiredSpeed = DesiredSpeed();
    platform::Transform& target = *m_Target;
    Vector3 offsetTarget = target.position();
    if (time < m_AvoidOtherCarTime) {
        desiredSpeed *= m_AvoidOtherCarSlowdown;
        offsetTarget += target.right() * m_AvoidPathOffset;
    } else {
        const float wander = 2 * Mathf::PerlinNoise(time * m_LateralWanderSpeed, m_RandomPerlin) - 1;
        offsetTarget += target.right() * wander * m_LateralWanderDistance;
    }

    const float speed = car.CurrentSpeed();
    const float sensitivity = desiredSpeed < speed ? m_BrakeSensitivity : m_AccelSensitivity;
    float accel = std::clamp((desiredSpeed - speed) * sensitivity, -1.0f, 1.0f);
    accel *= (1 - m_AccelWanderAmount) +
             Mathf::PerlinNoise(time * m_AccelWanderSpeed, m_RandomPerlin) * m_AccelWanderAmount;

    const Vector3 localTarget = transform().InverseTransformPoint(offsetTarget);
    const float steer = std::clamp(Bearing(localTarget) * m_SteerSensitivity, -1.0f, 1.0f);
    car.Move(steer, accel, accel, 0);
    if (m_StopWhenTargetReached && glm::length(localTarget) < m_ReachTargetThreshold) m_Driving = false;
    TrackHeadway(accel);
}

// Safely inside the zone: no throttle, the handbrake on and the foot brake while the car still rolls
// forwards (once it stands, the foot brake would reverse it), and nothing else to do until the car
// is pushed out or the zone moves.
bool VantorAIControl::Park() {
    const AICarController* planner = m_CarController->_aICarController.get();
    const bool crowded = platform::Time::time() < m_AvoidOtherCarTime;
    _parked = planner && planner->InsideZone(crowded ? CrowdedParkDepth : ParkDepth);
    if (!_parked) return false;
    _needReverse = false;
    _stuckTime = 0;
    _headwayAnchor = transform().position();
    m_CarController->Move(0, 0, ForwardSpeed() > BackingSpeed ? -1.0f : 0.0f, 1);
    return true;
}

// Throttle on and the car no further than HeadwayDistance from where it was StuckTimeForReverse ago:
// it is pinned (a wall, a kerb, a step, another car) and backs out. Distance, not speed, so a car
// rocking against an obstacle is not taken for one driving on.
void VantorAIControl::TrackHeadway(float accel) {
    const Vector3 position = transform().position();
    if (accel < StuckThrottle || glm::distance(position, _headwayAnchor) > HeadwayDistance) {
        _headwayAnchor = position;
        _stuckTime = 0;
        return;
    }
    _stuckTime += platform::Time::fixedDeltaTime();
    if (_stuckTime >= StuckTimeForReverse) StartReverse();
}

float VantorAIControl::ForwardSpeed() const {
    const platform::RigidBody* body = Body();
    return body ? glm::dot(body->velocity(), transform().forward()) * MPH_FACTOR : 0.0f;
}

float VantorAIControl::DesiredSpeed() const {
    const VantorController* car = m_CarController.get();
    const platform::RigidBody* body = Body();
    if (!car || !body || !m_Target) return 0;
    const float top = car->m_Topspeed;
    if (m_BrakeCondition == BrakeCondition::NeverBrake) return top;

    Vector3 heading = transform().forward();
    const Vector3 velocity = body->velocity();
    if (glm::length(velocity) > top * 0.1f) heading = velocity;
    const float spin = glm::length(body->angularVelocity()) * m_CautiousAngularVelocityFactor;
    float caution = 0;
    if (m_BrakeCondition == BrakeCondition::TargetDirectionDifference) {
        const float corner = math::Angle(m_Target->forward(), heading);
        caution = math::InverseLerp(0, m_CautiousMaxAngle, std::max(spin, corner));
    } else {
        const float distance = glm::distance(m_Target->position(), transform().position());
        const float distanceCaution = math::InverseLerp(m_CautiousMaxDistance, 0, distance) * CornerShare();
        const float spinCaution = math::InverseLerp(0, m_CautiousMaxAngle, spin);
        caution = std::max(distanceCaution, spinCaution);
    }
    return std::min(top + (top * m_CautiousSpeedFactor - top) * caution, ArrivalLimit());
}

// A path corner the path goes on almost straight from needs little of the distance caution; a
// sharp one, and the destination, need all of it.
float VantorAIControl::CornerShare() const {
    const AICarController* planner = m_CarController ? m_CarController->_aICarController.get() : nullptr;
    return planner ? math::InverseLerp(0, m_CautiousMaxAngle, planner->TurnAtWaypoint()) : 1.0f;
}

float VantorAIControl::ArrivalLimit() const {
    const AICarController* planner = m_CarController ? m_CarController->_aICarController.get() : nullptr;
    const float toDestination = planner ? planner->FinalLegDistance() : -1.0f;
    if (toDestination < 0) return std::numeric_limits<float>::max();
    const float stopping =
        std::sqrt(2 * ArrivalDeceleration * toDestination) * SpeedFactor(m_CarController->m_SpeedType);
    return std::max(stopping, ArrivalSpeed);
}

void VantorAIControl::StartReverse() {
    if (_needReverse) return;
    _needReverse = true;
    _reverseTime = 0;
    _stuckTime = 0;
    // Backing up with the wheels turned away from the target swings the nose towards it.
    const float bearing = m_Target ? Bearing(transform().InverseTransformPoint(m_Target->position())) : 0.0f;
    _reverseSteer = (bearing >= 0 ? -1.0f : 1.0f) * ReverseSteer;
}

void VantorAIControl::Reverse() {
    m_CarController->Move(_reverseSteer, 0, -1, 0);
    _reverseTime += platform::Time::fixedDeltaTime();
    if (_reverseTime < MinReverseTime) return;
    const bool backing = -ForwardSpeed() >= BackingSpeed;
    if (_reverseTime >= MaxReverseTime || !backing || !ObstacleAround()) EndReverse();
}

void VantorAIControl::EndReverse() {
    _needReverse = false;
    _reverseEndTime = platform::Time::time();
    _reverseTime = 0;
    _stuckTime = 0;
    _headwayAnchor = transform().position();
    if (AICarController* planner = m_CarController->_aICarController.get()) planner->Replan();
}

// On its side or roof for FlipRecoveryTime: back on its wheels where it lies, its heading kept.
bool VantorAIControl::Flipped() {
    if (transform().up().y >= FlippedUp) {
        _flippedTime = 0;
        return false;
    }
    _flippedTime += platform::Time::fixedDeltaTime();
    if (_flippedTime < FlipRecoveryTime) return true;
    _flippedTime = 0;
    _needReverse = false;
    m_CarController->PutUpright();
    if (AICarController* planner = m_CarController->_aICarController.get()) planner->Replan();
    return true;
}

bool VantorAIControl::ObstacleAround() const {
    platform::Transform& car = transform();
    const Vector3 origin = car.position();
    return platform::Physics::Raycast(origin, car.forward(), MaxRaycastDistance) ||
           platform::Physics::Raycast(origin, -car.right(), MaxRaycastDistance) ||
           platform::Physics::Raycast(origin, car.right(), MaxRaycastDistance);
}

// Another bot or the player's car: aim past it for a while; touching it almost still with the other
// car ahead starts a reverse (backing away from a car behind would only push into it), unless a
// reverse ended moments ago (two cars would otherwise back and bump for ever) or the car is parked
// in the zone.
void VantorAIControl::OnCollisionStay(platform::Collision& collision) {
    if (!collision.rigidbody) return;
    const platform::GameObject& touched = collision.rigidbody->gameObject();
    if (!touched.GetComponent<VantorAIControl>() && !touched.GetComponent<CarUserController>()) return;
    platform::Transform& car = transform();
    const Vector3 other = collision.rigidbody->transform().position();
    const bool ahead = math::Angle(car.forward(), other - car.position()) < 90;
    m_AvoidOtherCarTime = platform::Time::time() + kAvoidDuration;
    m_AvoidOtherCarSlowdown = ahead ? kAheadSlowdown : 1;
    const float bearing = Bearing(car.InverseTransformPoint(other));
    m_AvoidPathOffset = -(bearing >= 0 ? 1.0f : -1.0f) * m_LateralWanderDistance;
    const VantorController* controller = m_CarController.get();
    const bool rested = platform::Time::time() >= _reverseEndTime + ContactReverseRest;
    if (ahead && rested && !_parked && controller && controller->CurrentSpeed() < SpeedLimitForReverseMove)
        StartReverse();
}
