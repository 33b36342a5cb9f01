// The launch overrides of the services' stand-ins and settings, filled by the app from the
// command line before the boot and kept for the process (the ad network's own overrides are in
// ad_network.h). Each override is applied by the stand-in or setting it concerns, over both
// settings files (sdk_config.h). Main thread only.
#pragma once

#include <optional>
#include <string>

namespace platform {

struct SdkOverrides {
    // --remote-cohort NAME: the remote configuration's "cohort" value (only ever compared).
    std::optional<std::string> remoteCohort;
    // --remote-delay S: seconds of real time from the analytics start to the remote
    // configuration's arrival; a negative value means it never arrives.
    std::optional<double> remoteDelaySeconds;
    // --language NAME: the device language by its name in the system-language list, any case.
    std::optional<std::string> language;
    // --consent on|off: the consent flow switch, over the game's settings.
    std::optional<bool> consent;
};

// Also applies the language to the device; a name off the list is logged and ignored.
void SetSdkOverrides(SdkOverrides overrides);
const SdkOverrides& CurrentSdkOverrides();

}  // namespace platform
