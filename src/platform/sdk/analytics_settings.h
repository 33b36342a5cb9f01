// One analytics stand-in's settings: its member of the "analytics" section of the SDK settings
// (sdk_config.h), e.g. "analytics": { "gameAnalytics": {...}, "appMetrica": {...} }. A member
// of the wrong type is logged and its default kept. Main thread only.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

class AnalyticsServiceSettings {
public:
    explicit AnalyticsServiceSettings(std::string_view service);

    bool Flag(const char* name, bool fallback) const;
    // The texts of a list member; other entries are logged and skipped.
    std::set<std::string, std::less<>> TextList(const char* name) const;

private:
    std::string _name;
    nlohmann::json _settings;
};

}  // namespace platform
