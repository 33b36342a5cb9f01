#include <iostream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/launch_options.h"
#include "app/tool_commands.h"
#include "lab/lab_command.h"

int main(int argc, char** argv) {
    // The balance lab has options of its own, so it reads its command line itself.
    if (argc > 1 && std::string(argv[1]) == "lab") return RunLabCommand({argv + 2, argv + argc}, std::cout);
    LaunchOptions options;
    if (auto exitCode = ParseLaunchOptions(argc, argv, options)) return *exitCode;
    platform::Debug::SetMinimumLevel(options.logLevel);
    if (!options.tool.empty() || options.checkSettings) return RunToolCommand(options);
    return RunGame(options);
}
