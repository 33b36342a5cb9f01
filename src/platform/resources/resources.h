// Read access to the app bundle, `resources/`. Every path is relative to the resource root and
// must stay inside it: absolute paths, `..` components, empty paths and symbolic links that lead
// out of the root are refused with an error naming the path. A missing or malformed file gives
// an error and a null result; nothing throws. The root is found by FindRoot, which the app and
// the default root share, so both look in one order; a run sets it once from the app.
// Parsed JSON is cached by path and owned here: a returned pointer stays valid until ClearCache
// or SetRoot. One thread only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace platform {

// A resource root, or the reason none was found.
struct ResourceRootChoice {
    std::filesystem::path root;  // empty when none was found
    std::string problem;
};

class Resources {
public:
    // In this order: `requested` (the app's --resources) when not empty, else $VANTOR_RESOURCES
    // when set, else the folder "resources" beside the executable, else one level above it. A
    // folder named by the first two must exist; the working folder plays no part.
    static ResourceRootChoice FindRoot(const std::filesystem::path& requested = {});
    // Also clears the cache.
    static void SetRoot(std::filesystem::path root);
    // FindRoot's folder on first use unless SetRoot came first; empty, with an error logged, when
    // none was found (every load then fails).
    static const std::filesystem::path& Root();

    static std::optional<std::string> LoadText(std::string_view path);
    // "config/main" and "config/main.json" name the same file.
    static const nlohmann::json* LoadJson(std::string_view path);
    // The absolute path inside the root (the file need not exist), or nothing if it is refused.
    static std::optional<std::filesystem::path> Resolve(std::string_view path);
    static bool Exists(std::string_view path);
    static void ClearCache();
};

}  // namespace platform
