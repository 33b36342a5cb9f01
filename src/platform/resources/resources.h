// Read access to the app bundle, `resources/`. Every path is relative to the resource root and
// must stay inside it: absolute paths, `..` components, empty paths and symbolic links that lead
// out of the root are refused with an error naming the path. A missing or malformed file gives
// an error and a null result; nothing throws. The root defaults to $VANTOR_RESOURCES, else
// `<executable dir>/../resources`, else `./resources`; the app overrides it from `--resources`.
// Parsed JSON is cached by path and owned here: a returned pointer stays valid until ClearCache
// or SetRoot. One thread only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

class Resources {
public:
    // Also clears the cache.
    static void SetRoot(std::filesystem::path root);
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
