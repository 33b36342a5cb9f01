#include "platform/sdk/remote_config.h"

#include "platform/log/debug.h"
#include "platform/sdk/sdk_overrides.h"

namespace platform {
namespace {

std::optional<double> ReadDelay(const nlohmann::json& section) {
    auto it = section.find("delaySeconds");
    if (it == section.end()) return 0.0;
    if (it->is_number())
        return it->get<double>() < 0 ? std::nullopt : std::optional<double>(it->get<double>());
    if (it->is_string() && it->get_ref<const std::string&>() == "never") return std::nullopt;
    Debug::LogError("remoteConfig.delaySeconds must be a number or \"never\"; the values never arrive");
    return std::nullopt;
}

}  // namespace

void RemoteConfig::Configure(const nlohmann::json& section, const SdkOverrides& overrides) {
    _values.clear();
    _arrivalTime.reset();
    _ready = false;
    if (auto values = section.find("values"); values != section.end()) {
        if (values->is_object()) {
            for (const auto& [key, value] : values->items())
                _values[key] = value.is_string() ? value.get<std::string>() : value.dump();
        } else {
            Debug::LogError("remoteConfig.values must be an object; no values are served");
        }
    }
    _delaySeconds = ReadDelay(section);
    if (overrides.remoteCohort) _values["cohort"] = *overrides.remoteCohort;
    if (overrides.remoteDelaySeconds) {
        double delay = *overrides.remoteDelaySeconds;
        _delaySeconds = delay < 0 ? std::nullopt : std::optional<double>(delay);
    }
}

void RemoteConfig::StartFetch(double now) {
    if (_arrivalTime || _ready || !_delaySeconds) return;
    _arrivalTime = now + *_delaySeconds;
}

void RemoteConfig::Poll(double now) {
    if (_ready || !_arrivalTime || now < *_arrivalTime) return;
    _ready = true;
    Updated.Invoke();
}

std::string RemoteConfig::GetValue(std::string_view key, std::string_view defaultValue) const {
    if (!_ready) return std::string(defaultValue);
    auto it = _values.find(key);
    return it == _values.end() ? std::string(defaultValue) : it->second;
}

}  // namespace platform
