/*
 * Picks one command-line tool from the launch options, runs it with standard output as its target
 * and returns its exit code.
 */
#include "app/tool_commands.h"

#include <iostream>

#include "app/bake_nav_command.h"
#include "app/check_settings_command.h"
#include "app/prefs_command.h"
#include "app/profile_command.h"
#include "platform/log/debug.h"
#include "platform/resources/resources.h"

int RunToolCommand(const LaunchOptions& options) {
    // Set before the dispatch so that the chosen tool runs with this resource root.
    if (!options.resources.empty()) platform::Resources::SetRoot(options.resources);
    if (options.checkSettings) return RunCheckSettings(std::cout);
    // Needs at least one word in options.tool whenever checkSettings is off; front() on an empty
    // vector is undefined.
    const std::string& tool = options.tool.front();
    std::vector<std::string> args(options.tool.begin() + 1, options.tool.end());
    if (tool == "prefs") return RunPrefsCommand(args, options.dataDir, std::cout);
    if (tool == "profile") return RunProfileCommand(args, options.dataDir, std::cout);
    if (tool == "bake-nav") return RunBakeNavCommand(args, std::cout);
    platform::Debug::LogError("Unknown command '" + tool + "'; see --help");
    return 2;
}
