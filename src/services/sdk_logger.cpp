/*
 * Passes messages to the engine log with a common prefix while one shared switch is on; Exception
 * writes its message as a warning, then the exception itself.
 */
#include "services/sdk_logger.h"

#include <string>

#include "platform/log/debug.h"

bool SdkLogger::EnabledLogs = true;

void SdkLogger::Info(std::string_view log) {
    if (!EnabledLogs) return;
    platform::Debug::Log("[Ombrix] " + std::string(log));
}

void SdkLogger::Warning(std::string_view log) {
    if (!EnabledLogs) return;
    platform::Debug::LogWarning("[Ombrix] [ERROR] " + std::string(log));
}

void SdkLogger::Exception(std::string_view log, const std::exception& e) {
    if (!EnabledLogs) return;
    Warning(log);
    platform::Debug::LogException(e);
}
