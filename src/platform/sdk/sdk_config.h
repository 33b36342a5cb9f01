// The stand-ins' configuration: one section (an object) of resources/settings/sdk.json, with the
// members of the same section of "sdk.json" in the data folder laid over it (a JSON merge patch),
// so a designer or a test can change a stand-in without touching the bundle. A missing file or
// section counts as empty; a malformed one is logged and ignored. Main thread only.
#pragma once

#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace platform {

// Always an object (empty when neither file has the section).
nlohmann::json LoadSdkSection(std::string_view section);

void ReportBadSdkValue(std::string_view section, std::string_view name);

// Reads one member of a section into `value` when present; a member of the wrong type is logged
// with its section and name and leaves `value` unchanged.
template <class T>
void ReadSdkValue(const nlohmann::json& section, std::string_view sectionName, const char* name, T& value) {
    auto member = section.find(name);
    if (member == section.end()) return;
    bool fits = false;
    if constexpr (std::is_same_v<T, bool>)
        fits = member->is_boolean();
    else if constexpr (std::is_arithmetic_v<T>)
        fits = member->is_number();
    else
        fits = member->is_string();
    if (fits)
        value = member->template get<T>();
    else
        ReportBadSdkValue(sectionName, name);
}

}  // namespace platform
