// CameraController: the kit's simple camera follower. InitializeCamera takes the object tagged
// "Player" and the camera's offset to it; after every per-frame update, while a level is being
// played (the game manager's GameOver is false), the camera keeps that offset on all axes or on
// one axis only. A replaced car is looked up again by its tag. Inert before InitializeCamera.
// Main thread only.
#pragma once

#include "platform/object/component.h"
#include "platform/object/math.h"
#include "platform/object/object.h"

namespace platform {
class GameObject;
}

enum class CameraAxis { All = 0, X = 1, Y = 2, Z = 3 };

class CameraController : public platform::Component {
public:
    static constexpr const char* PLAYER_TAG = "Player";

    CameraAxis FollowAxis = CameraAxis::All;
    // The followed object.
    platform::Ref<platform::GameObject> player;
    // Camera position minus player position at initialisation.
    platform::Vector3 offset{0, 0, 0};
    // Camera position at initialisation.
    platform::Vector3 CameraDefaultPosition{0, 0, 0};
    bool isInitialized = false;

    void InitializeCamera();
    // Back to the initial place; a camera initialised exactly at the origin is never reset.
    void ResetCameraPosition();
    void LateUpdate() override;
};
