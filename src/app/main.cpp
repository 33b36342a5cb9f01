/*
 * Turns the command line into one run: an early exit from parsing, a tool command, or the game.
 */
#include "app/game_app.h"
#include "app/launch_options.h"
#include "app/tool_commands.h"

int main(int argc, char** argv) {
    LaunchOptions options;
    if (auto exitCode = ParseLaunchOptions(argc, argv, options)) return *exitCode;
    platform::Debug::SetMinimumLevel(options.logLevel);
    if (!options.tool.empty() || options.checkSettings) return RunToolCommand(options);
    return RunGame(options);
}
