// DragPlaneBasedCurrentPositionCreator: the drag plane with normal `_vectorUp` through the held
// object's ground point (x, 0, z) raised by `_addY` along that normal. With an up vector of
// (0, 1, 0) it is the horizontal plane at height `_addY`, whatever height the object was at.
#pragma once

#include "feedback/i_drag_plane_creator.h"

class DragPlaneBasedCurrentPositionCreator final : public IDragPlaneCreator {
public:
    DragPlaneBasedCurrentPositionCreator(const platform::Vector3& vectorUp, float addY)
        : _vectorUp(vectorUp), _addY(addY) {}

    platform::Plane CreateDragPlane(const platform::RaycastHit& hit, const platform::Ray& ray,
                                    const platform::Vector3& position) override;

private:
    platform::Vector3 _vectorUp;
    float _addY;
};
