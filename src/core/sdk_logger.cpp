/*
 * Writes service messages to the engine log behind one switch kept in the run's state. The writers
 * ask Enabled first, while EnabledLogs hands out the switch itself so that it can be changed.
 */
#include "core/sdk_logger.h"

#include <string>

#include "platform/log/debug.h"
#include "platform/sdk/run_state.h"

namespace {
struct LogSwitch {
    bool enabled = true;
};
}  // namespace

bool& SdkLogger::EnabledLogs() {
    return platform::RunState<LogSwitch>().enabled;
}

// Lines written while the scenes go away must not start a new run.
bool SdkLogger::Enabled() {
    // Null means no run has started; lines are then written, which matches the switch's default.
    const LogSwitch* logSwitch = platform::RunStateIfStarted<LogSwitch>();
    return !logSwitch || logSwitch->enabled;
}

void SdkLogger::Info(std::string_view log) {
    if (!Enabled()) return;
    platform::Debug::Log("[Ombrix] " + std::string(log));
}

void SdkLogger::Debug(std::string_view log) {
    if (!Enabled()) return;
    platform::Debug::LogDebug("[Ombrix] " + std::string(log));
}

void SdkLogger::Warning(std::string_view log) {
    if (!Enabled()) return;
    platform::Debug::LogWarning("[Ombrix] [ERROR] " + std::string(log));
}

void SdkLogger::Exception(std::string_view log, const std::exception& e) {
    if (!Enabled()) return;
    Warning(log);
    platform::Debug::LogException(e);
}
