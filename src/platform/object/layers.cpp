/*
 * Keeps one table of 32 names in which the index is the layer number and an empty entry means an
 * unnamed layer. Lookups by name, by number and for masks all read that table, and LoadNames
 * rewrites it from JSON. Results found before a load are not updated by it, so a stored mask keeps
 * its old bits.
 */
#include "platform/object/layers.h"

#include <array>

#include <nlohmann/json.hpp>

#include "platform/log/debug.h"
#include "platform/run/engine_owned.h"

namespace platform {
namespace {

// The built-in names until the engine loads the layer settings.
struct LayerNames {
    std::array<std::string, 32> names;
    LayerNames() {
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[2] = "Ignore Raycast";
        names[4] = "Water";
        names[5] = "UI";
        names[8] = "Map";
        names[9] = "Ramps";
    }
};

std::array<std::string, 32>& InitialisedNames() {
    return EngineOwned<LayerNames>().names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    const auto& names = InitialisedNames();
    for (int layer = 0; layer < 32; ++layer) {
        // Without the empty test, an empty name would match the first unnamed slot, 3 in the
        // built-in table, instead of giving -1. If two slots share a name, the lower number wins.
        if (!names[static_cast<std::size_t>(layer)].empty() && names[static_cast<std::size_t>(layer)] == name)
            return layer;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return "";
    return InitialisedNames()[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer < 0) {
            Debug::LogError("Unknown layer '" + std::string(name) + "'");
            continue;
        }
        // Each layer sets the bit of its number: "Default" (0) and "Water" (4) give 1 | 16 = 17.
        // If no name is known, the mask stays 0.
        mask |= 1 << layer;
    }
    return mask;
}

void LayerMask::LoadNames(const nlohmann::json& settings) {
    auto& names = InitialisedNames();
    auto layers = settings.find("layers");
    if (layers == settings.end() || !layers->is_object()) {
        Debug::LogError("Layer settings need a \"layers\" object of name to number");
        return;
    }
    // Done only after the check above, so settings without a usable "layers" object leave the
    // current names as they were.
    names = LayerNames().names;  // a load replaces whatever an earlier one set
    for (const auto& [name, number] : layers->items()) {
        if (!number.is_number_integer() || number.get<int>() < 0 || number.get<int>() >= 32) {
            Debug::LogError("Layer '" + name + "' needs a number from 0 to 31");
            continue;
        }
        // Only the listed slots change: {"Road": 9} replaces "Ramps" and leaves "Map" at 8. A bad
        // entry is skipped and the rest still load.
        names[static_cast<std::size_t>(number.get<int>())] = name;
    }
}

}  // namespace platform
