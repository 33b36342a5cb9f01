/*
 * Builds and takes apart rotations, measures angles and steps values towards a target, all without
 * state; SmoothDamp's velocity belongs to the caller. Public angles are in degrees and become
 * radians only around the trigonometric calls. Degenerate input such as a zero-length axis or
 * direction gets a fixed answer where a division would otherwise give NaN.
 */
#include "platform/object/math.h"

#include <algorithm>
#include <cmath>

namespace platform::math {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    float length = glm::length(axis);
    if (length <= 1e-8f) return Quaternion(1, 0, 0, 0);
    return glm::angleAxis(degrees * kDegToRad, axis / length);
}

Quaternion Euler(const Vector3& degrees) {
    // The rightmost factor acts first, so the order is Z, X, Y. EulerAngles reads matrix elements
    // that hold only for this order; change both together.
    return AngleAxis(degrees.y, Up()) * AngleAxis(degrees.x, Right()) * AngleAxis(degrees.z, Forward());
}

namespace {
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    // A tiny negative angle such as -0.000001 rounds to exactly 360 when 360 is added, which would
    // fall outside [0, 360).
    if (wrapped >= 360.0f) wrapped -= 360.0f;
    return wrapped;
}
}  // namespace

Vector3 EulerAngles(const Quaternion& q) {
    // Rotation matrix of Ry * Rx * Rz; recover x from m[2][1] (row 1, column 2 in column-major terms).
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can push the sine just past 1, where asin gives NaN. As asin covers only -90 to 90,
    // Euler(100, 0, 0) comes back as (80, 180, 180): other angles, same rotation.
    float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Within about 0.8 degrees of straight up or down, Y and Z turn about the same axis and
        // only their combination can be recovered. All of it goes to Y: (90, 50, 20) comes back as
        // (90, 30, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    float length = glm::length(forward);
    if (length <= 1e-8f) return Quaternion(1, 0, 0, 0);
    Vector3 f = forward / length;
    Vector3 r = glm::cross(up, f);
    // When up is zero or parallel to forward, the cross product vanishes and normalizing it would
    // give NaN. World up stands in, or Right when forward itself is nearly vertical.
    if (glm::length(r) <= 1e-6f) r = glm::cross(std::abs(f.y) < 0.99f ? Up() : Right(), f);
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f);
    return glm::normalize(glm::quat_cast(basis));
}

float Angle(const Vector3& from, const Vector3& to) {
    float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-15f) return 0;
    float cosine = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * kRadToDeg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float unsignedAngle = Angle(from, to);
    // Forward to Right about Up gives +90, and the reverse -90. A zero dot product counts as
    // positive, so opposite vectors give +180.
    float sign = glm::dot(axis, glm::cross(from, to)) < 0 ? -1.0f : 1.0f;
    return unsignedAngle * sign;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 delta = target - current;
    float distance = glm::length(delta);
    // Returning target itself avoids overshoot and rounding drift. The zero test matters for a
    // negative step, which would otherwise reach 0 / 0.
    if (distance <= maxDistanceDelta || distance == 0) return target;
    return current + delta / distance * maxDistanceDelta;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
    float squared = glm::dot(planeNormal, planeNormal);
    if (squared < 1e-15f) return vector;
    // Dividing by the squared length means the normal need not be a unit vector.
    return vector - planeNormal * (glm::dot(vector, planeNormal) / squared);
}

Vector3 ClampMagnitude(const Vector3& vector, float maxLength) {
    float length = glm::length(vector);
    if (length > maxLength && length > 0) return vector / length * maxLength;
    return vector;
}

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

float InverseLerp(float a, float b, float value) {
    if (a == b) return 0;
    // Also works with a above b: InverseLerp(10, 0, 2.5) is -7.5 / -10 = 0.75.
    return Clamp01((value - a) / (b - a));
}

float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

float Repeat(float t, float length) {
    // floor rounds down, so negative values wrap upwards: Repeat(-30, 360) is -30 + 360 = 330. The
    // clamp catches rounding past either end. length must be positive.
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // Picks the shorter way round: 350 to 10 gives 20, while 10 to 350 gives 340, then -20.
    // Exactly half a turn stays +180.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // A cheap approximation of exp(-x) that stays between 0 and 1 for x >= 0, so a long frame
    // cannot make the spring blow up.
    float exponential = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exponential;
    float output = target + (change + temp) * exponential;
    // The two tests agree when output has reached or passed target from the side it started on. It
    // then stops there with zero velocity; moving from 0 to 10, an output of 10.5 becomes 10.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = (output - target) / std::max(deltaTime, 1e-6f);
    }
    return output;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime) {
    return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime),
            SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime),
            SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime)};
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    // q and -q are the same rotation, so the absolute value measures the shorter arc. The dot
    // product is the cosine of half the angle, hence the doubling below. With 90 degrees to go and
    // a limit of 30, slerp gets 1/3.
    float dot = std::min(std::abs(glm::dot(from, to)), 1.0f);
    float angle = std::acos(dot) * 2.0f * kRadToDeg;
    if (angle <= 1e-4f) return to;
    return glm::slerp(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

}  // namespace platform::math
