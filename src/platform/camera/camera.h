// Camera: a perspective view from its object's pose (looking along +Z, Y up) with a vertical
// field of view in degrees and the screen's aspect. It converts between the world and screen
// pixels (origin at the bottom left). Camera::main() is the first enabled camera on an active
// object tagged "MainCamera" in any loaded scene, or null. Enabled cameras keep themselves in a
// process-wide list (entered in OnEnable, left in OnDisable), so main() costs a short scan.
#pragma once

#include <string>
#include <string_view>

#include "platform/object/component.h"
#include "platform/object/math.h"

namespace platform {

struct Ray {
    Vector3 origin{0, 0, 0};
    // Unit length.
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera final : public Component {
public:
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    // Cameras with a greater depth draw later (on top).
    float depth = 0;
    // Layers drawn: bit n for layer n.
    int cullingMask = -1;
    // The render texture this camera draws into instead of the screen, by name (empty: the
    // screen, when it is the main camera). A RawImage of the same texture shows the picture in the
    // interface; the camera is drawn only while such an image is.
    std::string targetTexture;

    // Screen width over height.
    float aspect() const;
    // x, y in screen pixels; z is the distance in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // A screen point at distance z in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // From the near plane through a screen point.
    Ray ScreenPointToRay(Vector2 screen) const;

    static Camera* main();
    // The first enabled camera on an active object that draws into the named texture, or null.
    static Camera* ForTexture(std::string_view texture);

    void OnEnable() override;
    void OnDisable() override;

private:
    // Camera-space direction (z = 1) through a screen point.
    Vector3 ViewDirection(Vector2 screen) const;
};

}  // namespace platform
