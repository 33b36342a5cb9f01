// Vector and rotation vocabulary shared by the engine and the game: GLM types under the
// engine's names, with the engine's conventions (Y up, Z forward, angles in degrees,
// Euler angles applied Z, then X, then Y).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

namespace math {

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

inline Vector3 Forward() {
    return {0, 0, 1};
}
inline Vector3 Up() {
    return {0, 1, 0};
}
inline Vector3 Right() {
    return {1, 0, 0};
}

Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) {
    return Euler(Vector3(x, y, z));
}
// Degrees in [0, 360) per axis, the inverse of Euler.
Vector3 EulerAngles(const Quaternion& rotation);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Up());
float Angle(const Vector3& from, const Vector3& to);
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
float MoveTowards(float current, float target, float maxDelta);
Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal);
Vector3 ClampMagnitude(const Vector3& vector, float maxLength);
float Clamp01(float value);
float InverseLerp(float a, float b, float value);
float LerpUnclamped(float a, float b, float t);
float Lerp(float a, float b, float t);
float Repeat(float t, float length);
float DeltaAngle(float current, float target);
// Critically damped smoothing towards target; velocity is kept by the caller between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

}  // namespace math
}  // namespace platform
