#include "platform/sdk/sdk_overrides.h"

#include "platform/device/device.h"
#include "platform/log/debug.h"

namespace platform {
namespace {

// Set from the command line before an engine starts; every engine of the process reads them.
SdkOverrides& Stored() {
    static SdkOverrides overrides;
    return overrides;
}

}  // namespace

void SetSdkOverrides(SdkOverrides overrides) {
    std::optional<SystemLanguage> language;
    if (overrides.language) {
        language = SystemLanguageFromName(*overrides.language);
        if (!language)
            Debug::LogError("Unknown language '" + *overrides.language + "'; the device language stays");
    }
    // Runs even without a valid name, passing an empty override. The name must be read before the
    // move below empties it.
    Device::OverrideSystemLanguage(language);
    Stored() = std::move(overrides);
}

const SdkOverrides& CurrentSdkOverrides() {
    return Stored();
}

}  // namespace platform
