/*
 * Stores layer collisions as 32 rows of 32 bits, where bit b of row a says whether the two layers
 * collide. The matrix starts with every bit set, and the settings only clear bits. Load fetches
 * the JSON and FromSettings applies its ignore list through SetCollides, which writes both rows of
 * a pair so that a lookup gives the same answer in either order.
 */
#include "platform/physics/layer_collision_matrix.h"

#include <nlohmann/json.hpp>

#include "platform/log/debug.h"
#include "platform/object/layers.h"
#include "platform/resources/resources.h"

namespace platform {
namespace {

constexpr const char* kSettingsPath = "settings/layers";

bool ValidLayer(int layer) {
    return layer >= 0 && layer < 32;
}

// Accepts a layer number or name; -1 marks an out-of-range number or any other JSON type, and the
// caller rejects negatives.
int LayerFromJson(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        const int layer = value.get<int>();
        return ValidLayer(layer) ? layer : -1;
    }
    if (value.is_string()) return LayerMask::NameToLayer(value.get<std::string>());
    return -1;
}

}  // namespace

LayerCollisionMatrix::LayerCollisionMatrix() {
    _rows.fill(0xFFFFFFFFu);
}

bool LayerCollisionMatrix::Collides(int layerA, int layerB) const {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return (_rows[static_cast<std::size_t>(layerA)] >> layerB) & 1u;
}

void LayerCollisionMatrix::SetCollides(int layerA, int layerB, bool collide) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Debug::PreconditionFailed("Layer collision: layers must be 0..31, got " + std::to_string(layerA) +
                                  " and " + std::to_string(layerB));
        return;
    }
    // The unsigned 1u keeps the shift well defined for layer 31. Ignoring layers 3 and 5 clears
    // bit 5 in row 3 and bit 3 in row 5; with equal layers both references name one row and the
    // second write changes nothing.
    const std::uint32_t bitA = 1u << layerA;
    const std::uint32_t bitB = 1u << layerB;
    auto& rowA = _rows[static_cast<std::size_t>(layerA)];
    auto& rowB = _rows[static_cast<std::size_t>(layerB)];
    rowA = collide ? (rowA | bitB) : (rowA & ~bitB);
    rowB = collide ? (rowB | bitA) : (rowB & ~bitA);
}

int LayerCollisionMatrix::Row(int layer) const {
    // With every bit set the row reads as -1, so treat the result as a mask and not as a quantity.
    return ValidLayer(layer) ? static_cast<int>(_rows[static_cast<std::size_t>(layer)]) : 0;
}

LayerCollisionMatrix LayerCollisionMatrix::FromSettings(const nlohmann::json& settings) {
    LayerCollisionMatrix matrix;
    auto collisions = settings.find("collisions");
    if (collisions == settings.end()) return matrix;
    if (!collisions->is_object()) {
        Debug::LogError("Layer settings: \"collisions\" must be an object with an \"ignore\" list");
        return matrix;
    }
    auto ignore = collisions->find("ignore");
    if (ignore == collisions->end()) return matrix;
    if (!ignore->is_array()) {
        Debug::LogError("Layer settings: \"collisions.ignore\" must be a list of [layer, layer] pairs");
        return matrix;
    }
    for (std::size_t i = 0; i < ignore->size(); ++i) {
        const nlohmann::json& pair = (*ignore)[i];
        // An entry that is not a two-element array gives -1 for both layers, so the check below
        // also covers bad shapes and pair[0] is never read from them.
        const int a = pair.is_array() && pair.size() == 2 ? LayerFromJson(pair[0]) : -1;
        const int b = pair.is_array() && pair.size() == 2 ? LayerFromJson(pair[1]) : -1;
        if (a < 0 || b < 0) {
            Debug::LogError("Layer settings: collisions.ignore[" + std::to_string(i) +
                            "] must name two known layers: " + pair.dump());
            continue;
        }
        matrix.SetCollides(a, b, false);
    }
    return matrix;
}

LayerCollisionMatrix LayerCollisionMatrix::Load() {
    // Having no settings file is a normal case that leaves every pair colliding, as does a null
    // result from LoadJson.
    if (!Resources::Exists(std::string(kSettingsPath) + ".json")) return LayerCollisionMatrix();
    const nlohmann::json* settings = Resources::LoadJson(kSettingsPath);
    return settings ? FromSettings(*settings) : LayerCollisionMatrix();
}

}  // namespace platform
