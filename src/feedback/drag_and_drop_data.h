// DragAndDropData: what a DragAndDropController works with, filled by its owner. The handler and
// the camera are the owner's; they must outlive the controller or be cleared.
#pragma once

#include "platform/object/object.h"

namespace platform {
class Camera;
}
class IDragAndDropHandler;

struct DragAndDropData {
    IDragAndDropHandler* dragAndDropHandler = nullptr;
    // Layers whose bodies can be picked up.
    int hitMask = 0;
    platform::Ref<platform::Camera> camera;
    // Throw velocity per unit of distance still to cover in a fixed step.
    float velocityMultiplier = 10;
    // Longest pick ray.
    float maxDistance = 100;
};
