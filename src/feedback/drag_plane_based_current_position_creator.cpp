/*
 * Uses only the object's x and z: position (3, 5, 2), up (0, 1, 0) and _addY 1 give the point (3,
 * 1, 2).
 */
#include "feedback/drag_plane_based_current_position_creator.h"

platform::Plane DragPlaneBasedCurrentPositionCreator::CreateDragPlane(const platform::RaycastHit&,
                                                                      const platform::Ray&,
                                                                      const platform::Vector3& position) {
    return platform::Plane(_vectorUp, platform::Vector3(position.x, 0, position.z) + _vectorUp * _addY);
}
