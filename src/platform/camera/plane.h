// Plane: an infinite plane as a unit normal and a signed distance from the origin (a point p lies
// on it when dot(normal, p) + distance == 0), and where a ray meets it. Plain value type.
#pragma once

#include "platform/camera/camera.h"
#include "platform/object/math.h"

namespace platform {

struct Plane {
    Vector3 normal{0, 1, 0};
    float distance = 0;

    Plane() = default;
    // The plane through `point` facing `inNormal` (normalised here; a zero normal keeps up).
    Plane(const Vector3& inNormal, const Vector3& point);

    float GetDistanceToPoint(const Vector3& point) const;
    // Whether the ray meets the plane in front of its origin; `enter` is the distance along the ray
    // (0 for a ray parallel to the plane).
    bool Raycast(const Ray& ray, float& enter) const;
};

}  // namespace platform
