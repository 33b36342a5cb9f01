#include "platform/sdk/sdk_config.h"

#include <fstream>
#include <string>

#include "platform/app/engine.h"
#include "platform/log/debug.h"
#include "platform/resources/resources.h"

namespace platform {
namespace {

constexpr const char* kDataFileName = "sdk.json";

// The section of the data folder's file, or null; the file name is fixed, never taken from input.
nlohmann::json DataFolderSection(std::string_view section) {
    Engine* engine = Engine::Current();
    if (!engine || engine->options().dataDir.empty()) return nullptr;
    std::filesystem::path path = engine->options().dataDir / kDataFileName;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return nullptr;
    std::ifstream file(path);
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // check catches.
    nlohmann::json root = nlohmann::json::parse(file, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Debug::LogError("Ignoring " + path.string() + ": not a JSON object");
        return nullptr;
    }
    auto found = root.find(section);
    return found == root.end() ? nullptr : *found;
}

}  // namespace

nlohmann::json LoadSdkSection(std::string_view section) {
    nlohmann::json result = nlohmann::json::object();
    if (const nlohmann::json* bundle = Resources::LoadJson("settings/sdk")) {
        auto found = bundle->find(section);
        if (found != bundle->end() && found->is_object())
            result = *found;
        else if (found != bundle->end())
            ReportBadSdkValue(section, "(section)");
    }
    // Null stands for no file, no section or an unusable file, and passes silently here. The patch
    // merges nested objects, replaces arrays whole and removes members set to null: {"values":
    // {"limit": 5}} changes that limit and keeps the bundle's "delaySeconds".
    nlohmann::json local = DataFolderSection(section);
    if (local.is_object())
        result.merge_patch(local);
    else if (!local.is_null())
        ReportBadSdkValue(section, "(section in the data folder)");
    return result;
}

void ReportBadSdkValue(std::string_view section, std::string_view name) {
    Debug::LogError("sdk.json: \"" + std::string(section) + "\" member " + std::string(name) +
                    " has the wrong type; its default is kept");
}

}  // namespace platform
