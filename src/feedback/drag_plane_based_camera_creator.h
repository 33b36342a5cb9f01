// DragPlaneBasedCameraCreator: the drag plane through the picked point, facing the camera (its
// normal is the pointer ray reversed), so the object follows the finger at the depth it was
// picked at.
#pragma once

#include "feedback/i_drag_plane_creator.h"

class DragPlaneBasedCameraCreator final : public IDragPlaneCreator {
public:
    platform::Plane CreateDragPlane(const platform::RaycastHit& hit, const platform::Ray& ray,
                                    const platform::Vector3& position) override;
};
