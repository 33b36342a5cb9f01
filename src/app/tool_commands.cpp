#include "app/tool_commands.h"

#include <iostream>

#include "app/prefs_command.h"
#include "platform/log/debug.h"

int RunToolCommand(const LaunchOptions& options) {
    const std::string& tool = options.tool.front();
    std::vector<std::string> args(options.tool.begin() + 1, options.tool.end());
    if (tool == "prefs") return RunPrefsCommand(args, options.dataDir, std::cout);
    platform::Debug::LogError("Unknown command '" + tool + "'; see --help");
    return 2;
}
