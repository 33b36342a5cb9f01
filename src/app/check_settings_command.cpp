/*
 * Validates the settings asset under a log capture, then prints what was logged and returns the
 * verdict.
 */
#include "app/check_settings_command.h"

#include "platform/log/debug.h"
#include "platform/reflect/json_codec.h"
#include "services/ombrix_settings.h"

namespace {

constexpr const char* SETTINGS_ASSET = "settings/ombrix_settings";

}  // namespace

int RunCheckSettings(std::ostream& out) {
    int exitCode = 2;
    {
        // Catches only what is logged during its lifetime, so the load and the check both have to
        // happen inside this block, before the entries are printed.
        platform::LogCapture capture;
        if (platform::AssetRef<OmbrixSettings> settings =
                platform::LoadAsset<OmbrixSettings>(SETTINGS_ASSET)) {
            exitCode = settings->CheckingSettings() == 0 ? 0 : 1;
        } else {
            platform::Debug::LogError(std::string("The settings asset ") + SETTINGS_ASSET +
                                      " could not be loaded");
        }
        for (const platform::LogEntry& entry : capture.Entries())
            out << platform::LogLevelName(entry.level) << ": " << entry.message << '\n';
    }
    return exitCode;
}
