// The Facebook SDK (a local stand-in): initialisation with a completion callback and the app
// activation report, appended to the analytics log (analytics_log.h) with service "Facebook".
// Init completes on the next frame (the persistent scene's Update), never inside the call. State
// lasts one engine run. Settings, section "analytics" member "facebook":
//   { "initialized": false,     // already initialised, as if started outside the game
//     "initSucceeds": true,     // false: Init completes without initialising
//     "initThrows": false }     // true: Init throws std::runtime_error, as a failing SDK would
// The settings are read on the run's first call. Main thread only.
#pragma once

#include <functional>

namespace platform {

class FacebookSdk {
public:
    static constexpr const char* kServiceName = "Facebook";

    static bool IsInitialized();
    static void Init(const std::function<void()>& onInitComplete);
    static void ActivateApp();
};

}  // namespace platform
