/*
 * Turns a settings section into text values that stay hidden until a set moment of real time.
 * Configure settles the values, the cohort and the delay in advance, StartFetch turns the delay
 * into an arrival time, and Poll compares the caller's clock with it. No clock is read here, so
 * StartFetch and Poll must be given times from the same one.
 */
#include "platform/sdk/remote_config.h"

#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/log/debug.h"
#include "platform/sdk/install_identity.h"
#include "platform/sdk/sdk_overrides.h"

namespace platform {
namespace {

// An empty result means the values never arrive, while 0.0, the result for a missing member, means
// they are due at the first Poll from the start time on.
std::optional<double> ReadDelay(const nlohmann::json& section) {
    auto it = section.find("delaySeconds");
    if (it == section.end()) return 0.0;
    if (it->is_number())
        return it->get<double>() < 0 ? std::nullopt : std::optional<double>(it->get<double>());
    if (it->is_string() && it->get_ref<const std::string&>() == "never") return std::nullopt;
    Debug::LogError("remoteConfig.delaySeconds must be a number or \"never\"; the values never arrive");
    return std::nullopt;
}

// The cohort the weights give the install, or nothing (no weights, none above zero, bad entries).
std::optional<std::string> WeightedCohort(const nlohmann::json& section, std::string_view installIdentity) {
    auto weights = section.find("cohortWeights");
    // Having no weights is a normal setup, so this exit logs nothing, unlike the malformed cases
    // below.
    if (weights == section.end() || installIdentity.empty()) return std::nullopt;
    std::vector<std::pair<std::string, double>> entries;
    double total = 0;
    if (weights->is_array()) {
        for (const nlohmann::json& entry : *weights) {
            const auto cohort = entry.find("cohort");
            const auto weight = entry.find("weight");
            // One bad entry rejects the whole list, since skipping it would shift the other
            // cohorts' shares. Writing the weight test as !(x >= 0) also refuses NaN.
            if (!entry.is_object() || cohort == entry.end() || !cohort->is_string() ||
                weight == entry.end() || !weight->is_number() || !(weight->get<double>() >= 0)) {
                Debug::LogError(
                    "remoteConfig.cohortWeights: every entry needs a \"cohort\" name and a "
                    "\"weight\" >= 0; no cohort is handed out");
                return std::nullopt;
            }
            entries.emplace_back(cohort->get<std::string>(), weight->get<double>());
            total += entries.back().second;
        }
    }
    if (!weights->is_array() || !(total > 0)) {
        Debug::LogError(
            "remoteConfig.cohortWeights must list cohorts with weights above zero; no cohort is handed out");
        return std::nullopt;
    }
    // Walks the weights laid end to end. With control 1 and test 3 the total is 4; a draw of 0.5
    // gives point 2, which is past control, leaves 1, and falls within test's 3. A zero weight is
    // never chosen here.
    double point = InstallDraw(std::string(installIdentity), "cohort") * total;
    for (const auto& [cohort, weight] : entries) {
        if (point < weight) return cohort;
        point -= weight;
    }
    // Rounding at the very top end: the last cohort with a weight.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->second > 0) return it->first;
    }
    return std::nullopt;
}

}  // namespace

void RemoteConfig::Configure(const nlohmann::json& section, const SdkOverrides& overrides,
                             std::string_view installIdentity) {
    _values.clear();
    _arrivalTime.reset();
    _ready = false;
    if (auto values = section.find("values"); values != section.end()) {
        if (values->is_object()) {
            // Text is stored without JSON quotes; anything else as its dump, so 3 becomes "3" and
            // true becomes "true".
            for (const auto& [key, value] : values->items())
                _values[key] = value.is_string() ? value.get<std::string>() : value.dump();
        } else {
            Debug::LogError("remoteConfig.values must be an object; no values are served");
        }
    }
    _delaySeconds = ReadDelay(section);
    // A cohort among the values skips the weights entirely, so they are not even checked.
    if (!_values.contains("cohort")) {
        if (std::optional<std::string> cohort = WeightedCohort(section, installIdentity))
            _values["cohort"] = *cohort;
    }
    // The overrides come last so that they win over both the listed values and the weighted
    // choice.
    if (overrides.remoteCohort) _values["cohort"] = *overrides.remoteCohort;
    if (overrides.remoteDelaySeconds) {
        double delay = *overrides.remoteDelaySeconds;
        _delaySeconds = delay < 0 ? std::nullopt : std::optional<double>(delay);
    }
}

void RemoteConfig::StartFetch(double now) {
    // A repeated call must not push the arrival back, and a delivered configuration is not fetched
    // again until Configure resets it.
    if (_arrivalTime || _ready || !_delaySeconds) return;
    _arrivalTime = now + *_delaySeconds;
}

void RemoteConfig::Poll(double now) {
    if (_ready || !_arrivalTime || now < *_arrivalTime) return;
    // Set before the event so that listeners can already read the values, and so that a nested
    // Poll returns at once.
    _ready = true;
    Updated.Invoke();
}

std::string RemoteConfig::GetValue(std::string_view key, std::string_view defaultValue) const {
    if (!_ready) return std::string(defaultValue);
    auto it = _values.find(key);
    return it == _values.end() ? std::string(defaultValue) : it->second;
}

}  // namespace platform
