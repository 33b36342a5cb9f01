// SdkLogger: the diagnostic lines of the outside services (ads, analytics, boot, consent), written
// through the engine log with an "[Ombrix]" prefix. EnabledLogs() (true at the start of each run, set
// by the boot from the settings) silences every line at once. Main thread only.
#pragma once

#include <exception>
#include <string_view>

class SdkLogger {
public:
    // This run's switch (platform::RunState).
    static bool& EnabledLogs();

    // Information line "[Ombrix] <log>".
    static void Info(std::string_view log);
    // Debug line "[Ombrix] <log>": chatter left out at the default level.
    static void Debug(std::string_view log);
    // Warning line "[Ombrix] [ERROR] <log>".
    static void Warning(std::string_view log);
    // Warning(log), then the engine's exception line for e.
    static void Exception(std::string_view log, const std::exception& e);

private:
    static bool Enabled();
};
