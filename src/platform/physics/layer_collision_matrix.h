// Which layers collide with which: every pair collides unless the layer settings list it under
// "collisions": {"ignore": [["LayerA", "LayerB"], ...]}. Symmetric. Plain data, freely copied.
// Bodies and colliders whose layers do not collide never touch and report no triggers or contacts;
// a wheel only finds ground on layers that collide with its own.
#pragma once

#include <array>
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class LayerCollisionMatrix {
public:
    // Every layer collides with every layer.
    LayerCollisionMatrix();

    bool Collides(int layerA, int layerB) const;
    void SetCollides(int layerA, int layerB, bool collide);
    // Bit mask of the layers that collide with `layer` (0 for a layer outside 0..31).
    int Row(int layer) const;

    // Reads the "collisions" section of the layer settings; a missing section leaves every pair
    // colliding, and unknown names or malformed entries log an error and are skipped.
    static LayerCollisionMatrix FromSettings(const nlohmann::json& settings);
    // From resources "settings/layers" when it exists.
    static LayerCollisionMatrix Load();

private:
    std::array<std::uint32_t, 32> _rows;
};

}  // namespace platform
