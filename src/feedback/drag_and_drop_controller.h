// DragAndDropController: drags physics bodies with the primary pointer (mouse or first touch)
// across a drag plane and throws them on release. A plain object: its owner calls OnUpdate every
// frame and OnFixedUpdate every fixed step. A press whose camera ray hits a body on the pickable
// layers picks it up (gravity off, dynamic); while held, the body is placed every fixed step where
// the pointer ray meets the drag plane; on release gravity comes back and the body keeps the
// velocity of its last step (distance covered times velocityMultiplier). One body at a time; a
// held body that is destroyed is simply let go. Main thread only.
#pragma once

#include <memory>

#include "feedback/drag_and_drop_data.h"
#include "feedback/i_drag_plane_creator.h"
#include "platform/camera/plane.h"
#include "platform/object/object.h"

namespace platform {
class GameObject;
class RigidBody;
}  // namespace platform

class DragAndDropController {
public:
    DragAndDropController(DragAndDropData dragAndDropData,
                          std::unique_ptr<IDragPlaneCreator> dragPlaneCreator);

    void OnUpdate();
    void OnFixedUpdate();
    void Drag(const platform::RaycastHit& hit, const platform::Ray& ray);
    void Drop();

    bool isDragging() const { return _isDragging; }
    platform::GameObject* draggingObject() const { return _draggingGO.get(); }
    const platform::Plane& dragPlane() const { return _dragPlane; }

private:
    bool _isDragging = false;
    platform::Plane _dragPlane;
    platform::Ref<platform::RigidBody> _draggingBody;
    platform::Ref<platform::GameObject> _draggingGO;
    platform::Vector3 _moveTo{0, 0, 0};
    platform::Vector3 _draggingBodyVelocity{0, 0, 0};
    std::unique_ptr<IDragPlaneCreator> _dragPlaneCreator;
    DragAndDropData _dragAndDropData;
};
