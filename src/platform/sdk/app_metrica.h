// The AppMetrica-style analytics client (a local stand-in). The game never starts it: it is
// activated from outside the game's code, here by the settings (or SetActivated in tests).
// Reported events wait in a buffer until SendEventsBuffer, which appends each to the analytics
// log (analytics_log.h) with service "AppMetrica"; while statistics sending is off, events are
// dropped. State lasts one engine run. Settings, section "analytics" member "appMetrica":
//   { "activated": true,                   // as if the client were started outside the game
//     "failingCalls": ["reportEvent"] }     // these calls throw std::runtime_error, as a failing
//                                          // SDK would: reportEvent, sendEventsBuffer,
//                                          // setStatisticsSending, reportError
// The settings are read on the run's first call. Main thread only.
#pragma once

#include <cstddef>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class AppMetrica {
public:
    static constexpr const char* kServiceName = "AppMetrica";

    static bool IsActivated();
    static void SetActivated(bool activated);

    // `parameters` is an object of names to numbers or texts.
    static void ReportEvent(std::string_view name, const nlohmann::json& parameters);
    static void SendEventsBuffer();
    static void SetStatisticsSending(bool enabled);
    static bool statisticsSending();
    static void ReportError(std::string_view message, std::string_view stackTrace);
    static std::size_t bufferedCount();
};

}  // namespace platform
