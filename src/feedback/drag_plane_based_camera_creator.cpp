/*
 * Anchors the plane at the picked surface point and ignores the object's own position, which may
 * lie deeper.
 */
#include "feedback/drag_plane_based_camera_creator.h"

platform::Plane DragPlaneBasedCameraCreator::CreateDragPlane(const platform::RaycastHit& hit,
                                                             const platform::Ray& ray,
                                                             const platform::Vector3&) {
    return platform::Plane(-ray.direction, hit.point);
}
