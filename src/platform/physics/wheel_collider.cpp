/*
 * Evaluates tyre slip curves and turns the wheel state left by the last fixed step into values for
 * game code. Nothing here advances the wheel: spin, extension and ground hit are only read.
 */
#include "platform/physics/wheel_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"

namespace platform {

float WheelFrictionCurve::Evaluate(float slip) const {
    const float amount = std::abs(slip);
    // A NaN slip or a non-finite curve point gives no friction, which keeps it out of the tyre
    // forces.
    if (std::isnan(amount) || !std::isfinite(extremumSlip) || !std::isfinite(extremumValue) ||
        !std::isfinite(asymptoteSlip) || !std::isfinite(asymptoteValue)) {
        return 0.0f;
    }
    // Starting from the plateau covers slips past the asymptote. It also covers curves whose
    // asymptoteSlip is not above extremumSlip, so the division below never sees a zero span.
    float value = asymptoteValue;
    if (amount <= extremumSlip) {
        // With the default curve, slip 0.2 gives 1 · 0.2 / 0.4 = 0.5. An extremumSlip of 0 returns
        // the peak at once, avoiding 0 / 0.
        value = extremumSlip > 0.0f ? extremumValue * amount / extremumSlip : extremumValue;
    } else if (amount < asymptoteSlip) {
        const float t = (amount - extremumSlip) / (asymptoteSlip - extremumSlip);
        // With the default curve, slip 0.6 is halfway between 0.4 and 0.8, so the value is 1 - 0.5
        // · 0.5 = 0.75.
        value = extremumValue + (asymptoteValue - extremumValue) * t;
    }
    return std::max(0.0f, value);
}

float WheelCollider::rpm() const {
    // Radians per second to turns per minute: a spin of 2π gives 60.
    return _angularVelocity * 60.0f / 6.28318530717959f;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!_grounded) return false;
    hit = _hit;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform& wheel = transform();
    position = wheel.TransformPoint(center) - wheel.up() * _extension;
    // A non-finite angle would spoil the whole rotation, so it counts as straight ahead.
    const float steer = std::isfinite(steerAngle) ? steerAngle : 0.0f;
    // The rightmost turn applies first: spin about the axle, then steer, then the object's
    // rotation. Swapping the first two would tilt the steering axis as the wheel rolls. steerAngle
    // is already in degrees, while the roll angle needs converting from radians.
    rotation = wheel.rotation() * math::AngleAxis(steer, math::Up()) *
               math::AngleAxis(_rotationAngle * math::kRadToDeg, math::Right());
}

}  // namespace platform

VANTOR_REGISTER_RECORD(platform::WheelFrictionCurve) {
    type.Field("extremumSlip", &platform::WheelFrictionCurve::extremumSlip);
    type.Field("extremumValue", &platform::WheelFrictionCurve::extremumValue);
    type.Field("asymptoteSlip", &platform::WheelFrictionCurve::asymptoteSlip);
    type.Field("asymptoteValue", &platform::WheelFrictionCurve::asymptoteValue);
    type.Field("stiffness", &platform::WheelFrictionCurve::stiffness);
}

VANTOR_REGISTER_RECORD(platform::JointSpring) {
    type.Field("spring", &platform::JointSpring::spring);
    type.Field("damper", &platform::JointSpring::damper);
    type.Field("targetPosition", &platform::JointSpring::targetPosition);
}

VANTOR_REGISTER_COMPONENT(platform::WheelCollider) {
    // Brings in the fields registered for Collider, so only the wheel's own settings are listed
    // below.
    type.Base<platform::Collider>();
    type.Field("center", &platform::WheelCollider::center);
    type.Field("radius", &platform::WheelCollider::radius);
    type.Field("mass", &platform::WheelCollider::mass);
    type.Field("wheelDampingRate", &platform::WheelCollider::wheelDampingRate);
    type.Field("suspensionDistance", &platform::WheelCollider::suspensionDistance);
    type.Field("suspensionSpring", &platform::WheelCollider::suspensionSpring);
    type.Field("forwardFriction", &platform::WheelCollider::forwardFriction);
    type.Field("sidewaysFriction", &platform::WheelCollider::sidewaysFriction);
    type.Field("motorTorque", &platform::WheelCollider::motorTorque);
    type.Field("brakeTorque", &platform::WheelCollider::brakeTorque);
    type.Field("steerAngle", &platform::WheelCollider::steerAngle);
}
