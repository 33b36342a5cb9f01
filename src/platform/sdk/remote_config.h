// The remote configuration stand-in behind the analytics service: text values by key that
// "arrive" a set delay of real time after the fetch starts, or never. Until they arrive the
// configuration is not ready and every lookup gives the caller's default; on arrival `Updated`
// is raised once. Settings, section "remoteConfig" of the SDK settings (sdk_config.h):
//   { "delaySeconds": 0.5,            // a number >= 0, or "never" (also any negative number)
//     "values": { "limit": 3 },       // non-text values are kept as their JSON text
//     "cohortWeights": [ { "cohort": "control", "weight": 1 }, ... ] }
// Like an A/B service, the weights place each install in a cohort: the install identity's draw
// (install_identity.h) picks one in proportion to its weight, so an install always gets the same
// one. A "cohort" among the values hands out that one instead. The --remote-cohort and
// --remote-delay overrides replace the cohort handed out and "delaySeconds".
// Owned by the analytics stand-in; main thread only.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/event/event.h"

namespace platform {

struct SdkOverrides;

class RemoteConfig {
public:
    // Reads the settings (before StartFetch); forgets any earlier fetch. The weights place the
    // install with that identity (none without one).
    void Configure(const nlohmann::json& section, const SdkOverrides& overrides,
                   std::string_view installIdentity = {});
    // Starts the fetch at `now` (seconds of real time); a second call changes nothing.
    void StartFetch(double now);
    // Delivers the values once `now` reaches the arrival time: ready, then `Updated`.
    void Poll(double now);

    bool IsReady() const { return _ready; }
    std::string GetValue(std::string_view key, std::string_view defaultValue) const;

    Event<> Updated;

private:
    std::map<std::string, std::string, std::less<>> _values;
    std::optional<double> _delaySeconds;  // nothing: never arrives
    std::optional<double> _arrivalTime;
    bool _ready = false;
};

}  // namespace platform
