// IDragPlaneCreator: makes the plane a picked-up object is moved along, from the pick (`hit`), the
// pointer ray and the object's world position. DragPlaneMode names the two creators an owner may
// build.
#pragma once

#include "platform/camera/camera.h"
#include "platform/camera/plane.h"
#include "platform/physics/physics.h"

enum class DragPlaneMode { BasedOnCurrentPosition = 0, BasedOnCamera = 1 };

class IDragPlaneCreator {
public:
    virtual ~IDragPlaneCreator() = default;
    virtual platform::Plane CreateDragPlane(const platform::RaycastHit& hit, const platform::Ray& ray,
                                            const platform::Vector3& position) = 0;
};
