/*
 * Builds planes and measures points and rays against them; results are true distances only while
 * the normal and the ray direction have unit length.
 */
#include "platform/camera/plane.h"

#include <cmath>

namespace platform {

Plane::Plane(const Vector3& inNormal, const Vector3& point) {
    const float length = glm::length(inNormal);
    if (length > 1e-6f) normal = inNormal / length;
    distance = -glm::dot(normal, point);
}

float Plane::GetDistanceToPoint(const Vector3& point) const {
    return glm::dot(normal, point) + distance;
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float facing = glm::dot(ray.direction, normal);
    const float along = -glm::dot(ray.origin, normal) - distance;
    if (std::abs(facing) < 1e-6f) {
        enter = 0;
        return false;
    }
    // From height 5 straight down onto the ground plane, -5 / -1 gives 5. A plane behind the
    // origin gives a negative value and false.
    enter = along / facing;
    return enter > 0;
}

}  // namespace platform
