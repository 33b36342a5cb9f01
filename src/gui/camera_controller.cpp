/*
 * Moves the camera along with the player at a fixed offset. InitializeCamera measures that offset
 * and records the starting place; LateUpdate then adds the offset to the player's current
 * position, and ResetCameraPosition returns to the recorded place.
 */
#include "gui/camera_controller.h"

#include "core/game_manager.h"
#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"

using platform::GameObject;
using platform::Vector3;

VANTOR_REGISTER_ENUM(CameraAxis, {"All", 0}, {"X", 1}, {"Y", 2}, {"Z", 3});

VANTOR_REGISTER_COMPONENT(CameraController) {
    type.Field("FollowAxis", &CameraController::FollowAxis);
    type.Field("offset", &CameraController::offset);
    type.Field("CameraDefaultPosition", &CameraController::CameraDefaultPosition);
    type.Method("InitializeCamera", &CameraController::InitializeCamera);
    type.Method("ResetCameraPosition", &CameraController::ResetCameraPosition);
}

void CameraController::InitializeCamera() {
    player = GameObject::FindWithTag(PLAYER_TAG);
    const Vector3 cameraPosition = transform().position();
    // A camera at (0, 10, -8) and a player at (0, 0, 2) give (0, 10, -10), so a player at z = 30
    // puts the camera at z = 20. With no player the offset is zero, and one found later is
    // followed without any distance.
    offset = player ? cameraPosition - player->transform().position() : Vector3{0, 0, 0};
    CameraDefaultPosition = cameraPosition;
    isInitialized = true;
}

void CameraController::ResetCameraPosition() {
    if (CameraDefaultPosition != Vector3{0, 0, 0}) transform().SetPosition(CameraDefaultPosition);
}

void CameraController::LateUpdate() {
    const GameManager* manager = GameManager::Instance();
    if (!isInitialized || (manager && manager->GameOver)) return;
    // Only the reference is renewed. The offset stays the one measured at initialisation, so a
    // replacement is followed at the same distance.
    if (!player) player = GameObject::FindWithTag(PLAYER_TAG);
    if (!player) return;
    const Vector3 target = player->transform().position() + offset;
    // Starts from the camera's present position so that the axes not followed keep their values.
    Vector3 position = transform().position();
    switch (FollowAxis) {
        case CameraAxis::All:
            position = target;
            break;
        case CameraAxis::X:
            position.x = target.x;
            break;
        case CameraAxis::Y:
            position.y = target.y;
            break;
        case CameraAxis::Z:
            position.z = target.z;
            break;
    }
    transform().SetPosition(position);
}
