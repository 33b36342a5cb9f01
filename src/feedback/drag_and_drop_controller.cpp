/*
 * Splits a drag over two clocks: OnUpdate picks, aims and releases, while OnFixedUpdate moves the
 * body. _moveTo carries the target from the first to the second, and _draggingBodyVelocity carries
 * the throw back to Drop. The drag plane is built once per pick and stays fixed while the body is
 * held.
 */
#include "feedback/drag_and_drop_controller.h"

#include <utility>

#include "feedback/drag_plane_based_camera_creator.h"
#include "feedback/i_drag_and_drop_handler.h"
#include "platform/input/input.h"
#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/object/transform.h"
#include "platform/physics/rigid_body.h"

DragAndDropController::DragAndDropController(DragAndDropData dragAndDropData,
                                             std::unique_ptr<IDragPlaneCreator> dragPlaneCreator)
    : _dragPlaneCreator(std::move(dragPlaneCreator)), _dragAndDropData(std::move(dragAndDropData)) {
    // Drag calls the creator without a null check, so this fallback has to be in place before the
    // first pick.
    if (!_dragPlaneCreator) {
        platform::Debug::LogWarning(
            "DragAndDropController: no drag plane creator; dragging faces the camera");
        _dragPlaneCreator = std::make_unique<DragPlaneBasedCameraCreator>();
    }
}

void DragAndDropController::OnUpdate() {
    // A held body that was destroyed is let go without a throw.
    if (_isDragging && (!_draggingGO || !_draggingBody)) {
        _isDragging = false;
        _draggingGO = nullptr;
    }
    const platform::Camera* camera = _dragAndDropData.camera.get();
    if (!camera) return;
    const platform::Ray ray = camera->ScreenPointToRay(platform::Input::mousePosition());
    platform::RaycastHit hit;
    // Picking comes before aiming, so a body picked in this frame already gets its target from the
    // new plane. The ray is cast only in the frame of the press.
    if (platform::Input::GetMouseButtonDown(0) &&
        platform::Physics::Raycast(ray.origin, ray.direction, hit, _dragAndDropData.maxDistance,
                                   _dragAndDropData.hitMask))
        Drag(hit, ray);
    float enter = 0;
    // A ray that misses the plane leaves the previous target in force.
    if (_isDragging && _dragPlane.Raycast(ray, enter)) _moveTo = ray.GetPoint(enter);
    if (platform::Input::GetMouseButtonUp(0) && _isDragging) Drop();
}

void DragAndDropController::Drag(const platform::RaycastHit& hit, const platform::Ray& ray) {
    if (!hit.rigidbody || !hit.transform) {
        platform::Debug::LogWarning("DragAndDropController: the picked object has no physics body");
        return;
    }
    _isDragging = true;
    _draggingBody = hit.rigidbody;
    _draggingGO = &hit.transform->gameObject();
    _draggingBody->useGravity = false;
    _draggingBody->isKinematic = false;
    const platform::Vector3 position = _draggingGO->transform().position();
    _dragPlane = _dragPlaneCreator->CreateDragPlane(hit, ray, position);
    // Until the pointer ray meets the plane the object stays where it is.
    _moveTo = position;
    if (_dragAndDropData.dragAndDropHandler) _dragAndDropData.dragAndDropHandler->OnStartDrag();
}

void DragAndDropController::OnFixedUpdate() {
    if (!_isDragging || !_draggingGO) return;
    platform::Transform& transform = _draggingGO->transform();
    // Measured before the body is placed, because afterwards the distance would be zero. With a
    // multiplier of 10, a step of 0.2 units gives a speed of 2; a body already at its target gets
    // zero, so a pointer held still before release means no throw.
    _draggingBodyVelocity = (_moveTo - transform.position()) * _dragAndDropData.velocityMultiplier;
    transform.SetPosition(_moveTo);
}

void DragAndDropController::Drop() {
    if (platform::RigidBody* body = _draggingBody.get()) {
        body->isKinematic = false;
        body->useGravity = true;
        body->SetVelocity(_draggingBodyVelocity);
    }
    _isDragging = false;
    _draggingGO = nullptr;
    if (_dragAndDropData.dragAndDropHandler) _dragAndDropData.dragAndDropHandler->OnDrop();
}
