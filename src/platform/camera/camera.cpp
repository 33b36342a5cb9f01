/*
 * Projects between world space and screen pixels, and keeps enabled cameras findable. Conversions
 * pass through camera space, where HalfExtents gives the view's size per unit of depth, so both
 * directions share one scale. Enabling and disabling maintain a shared list, which the lookups
 * scan in the order cameras were enabled.
 */
#include "platform/camera/camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/input/input.h"
#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/run/engine_owned.h"

namespace platform {

VANTOR_REGISTER_COMPONENT(platform::Camera) {
    type.Field("fieldOfView", &Camera::fieldOfView);
    type.Field("nearClipPlane", &Camera::nearClipPlane);
    type.Field("farClipPlane", &Camera::farClipPlane);
    type.Field("backgroundColor", &Camera::backgroundColor);
    type.Field("depth", &Camera::depth);
    type.Field("cullingMask", &Camera::cullingMask);
    type.Field("targetTexture", &Camera::targetTexture);
}

namespace {

constexpr float kMinimumDepth = 1e-6f;

std::vector<Camera*>& EnabledCameras() {
    return EngineOwned<std::vector<Camera*>>();
}

// Half extents of the view at distance 1.
Vector2 HalfExtents(const Camera& camera) {
    // The clamp keeps the half angle within 0.5 to 89.5 degrees, so the tangent is positive and
    // finite and can be divided by. A field of 60 gives tan 30, about 0.577.
    float halfHeight = std::tan(std::clamp(camera.fieldOfView, 1.0f, 179.0f) * 0.5f * math::kDegToRad);
    return {halfHeight * camera.aspect(), halfHeight};
}

}  // namespace

float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    // A point level with the camera would divide by zero, so its depth becomes 1e-6 with the sign
    // kept. Behind the camera the negative depth mirrors x and y, so callers must check the
    // returned z.
    float depthAhead = std::abs(local.z) < kMinimumDepth ? std::copysign(kMinimumDepth, local.z) : local.z;
    Vector2 half = HalfExtents(*this);
    Vector2 ndc{local.x / (depthAhead * half.x), local.y / (depthAhead * half.y)};
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(Screen::width()),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(Screen::height()), local.z};
}

Vector3 Camera::ViewDirection(Vector2 screen) const {
    Vector2 half = HalfExtents(*this);
    float x = screen.x / static_cast<float>(Screen::width()) * 2 - 1;
    float y = screen.y / static_cast<float>(Screen::height()) * 2 - 1;
    return {x * half.x, y * half.y, 1};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    Vector3 local = ViewDirection({screen.x, screen.y}) * screen.z;
    return transform().position() + transform().rotation() * local;
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    Vector3 local = ViewDirection(screen);
    Ray ray;
    // The direction still has z = 1 here, so scaling it by the near distance lands on the near
    // plane. Normalised first, it would fall short away from the centre.
    ray.origin = transform().position() + transform().rotation() * (local * nearClipPlane);
    ray.direction = glm::normalize(transform().rotation() * local);
    return ray;
}

Camera* Camera::main() {
    for (Camera* camera : EnabledCameras()) {
        if (camera->gameObject().CompareTag("MainCamera") && camera->isActiveAndEnabled()) return camera;
    }
    return nullptr;
}

Camera* Camera::ForTexture(std::string_view texture) {
    // Cameras that draw to the screen have an empty name too and would match without this check.
    if (texture.empty()) return nullptr;
    for (Camera* camera : EnabledCameras()) {
        if (camera->targetTexture == texture && camera->isActiveAndEnabled()) return camera;
    }
    return nullptr;
}

void Camera::OnEnable() {
    auto& cameras = EnabledCameras();
    if (std::find(cameras.begin(), cameras.end(), this) == cameras.end()) cameras.push_back(this);
}

void Camera::OnDisable() {
    std::erase(EnabledCameras(), this);
}

}  // namespace platform
