/*
 * Copies one service's member out of the "analytics" section at construction, so later reads use
 * that copy and do not load the section again.
 */
#include "platform/sdk/analytics_settings.h"

#include "platform/sdk/sdk_config.h"

namespace platform {

AnalyticsServiceSettings::AnalyticsServiceSettings(std::string_view service)
    : _name("analytics." + std::string(service)), _settings(nlohmann::json::object()) {
    nlohmann::json analytics = LoadSdkSection("analytics");
    auto own = analytics.find(service);
    // A missing member is no error: _settings stays an empty object and TextList returns an empty
    // set.
    if (own == analytics.end()) return;
    if (own->is_object())
        _settings = *own;
    else
        ReportBadSdkValue("analytics", service);
}

bool AnalyticsServiceSettings::Flag(const char* name, bool fallback) const {
    bool value = fallback;
    ReadSdkValue(_settings, _name, name, value);
    return value;
}

std::set<std::string, std::less<>> AnalyticsServiceSettings::TextList(const char* name) const {
    std::set<std::string, std::less<>> texts;
    auto list = _settings.find(name);
    if (list == _settings.end()) return texts;
    if (!list->is_array()) {
        ReportBadSdkValue(_name, name);
        return texts;
    }
    for (const auto& entry : *list) {
        // A bad entry is reported and skipped alone, and duplicates collapse: ["ad", 3, "ad"]
        // gives one text, "ad".
        if (entry.is_string())
            texts.insert(entry.get<std::string>());
        else
            ReportBadSdkValue(_name, name);
    }
    return texts;
}

}  // namespace platform
