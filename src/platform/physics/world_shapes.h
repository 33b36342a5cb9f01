// Internal to the physics module: Bullet shapes for colliders (created, or resized in place so a
// collider whose size follows game data every frame does not allocate), and their volumes.
#pragma once

#include "platform/physics/world_records.h"

namespace platform::physics_detail {

// Replaces record.shape from the collider's description and scale (null for a wheel or a mesh
// collider without a usable mesh) and records what was applied.
void CreateShape(ColliderRecord& record);
// Applies a changed size or scale to the existing shape when its kind allows; false when the shape
// has to be created again.
bool ResizeShape(ColliderRecord& record, const ShapeDescription& description, const Vector3& scale);

}  // namespace platform::physics_detail
