// The game's entry: sets up the engine from the launch options, loads the first scene and runs
// frames until the game quits or --frames is reached. Returns the process exit code.
#pragma once

#include "app/launch_options.h"

int RunGame(const LaunchOptions& options);
