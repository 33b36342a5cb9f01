// Named layers (0..31) and layer masks. Names come from resources/settings/layers.json
// ("layers": {"Map": 8, ...}); the engine's built-in names are there before anything loads, and each
// load starts again from them.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class LayerMask {
public:
    int value = 0;

    // -1 and an error for an unknown name.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    // Bit mask of the named layers; unknown names are skipped with an error.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static int GetMask(Names... names) {
        return GetMask({std::string_view(names)...});
    }

    static void LoadNames(const nlohmann::json& settings);
};

}  // namespace platform
