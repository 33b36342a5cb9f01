// Debug view data: line lists a renderer can draw, each a flat list of point pairs in world space.
// Filled by PhysicsWorld::CollectDebugLines; clearing keeps the storage, so refilling every frame
// does not allocate once warm.
#pragma once

#include <vector>

#include "platform/object/math.h"

namespace platform {

struct PhysicsDebugLines {
    // Solid collider outlines and trigger outlines.
    std::vector<Vector3> colliders;
    std::vector<Vector3> triggers;
    // At each contact point of the last step, a short line along its normal.
    std::vector<Vector3> contacts;
    // Each wheel's last probe, from the suspension top to the hit (or the probe's end in the air).
    std::vector<Vector3> wheelRays;
    // Every edge of the active navigation mesh's polygons.
    std::vector<Vector3> navPolygons;

    void Clear();
};

}  // namespace platform
