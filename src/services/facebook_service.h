// FacebookService: starts the Facebook SDK at boot (when the settings ask for it) and reports the
// app activation once it is initialised. Receives no game events. A failing start is logged and
// swallowed. Main thread only.
#pragma once

class FacebookService {
public:
    static void InitializeService();
    // Completion of the SDK's initialisation.
    static void InitCallback();
    static bool IsInitialized();
};
