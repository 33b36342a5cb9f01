// The save-data tools of the vantor executable: "prefs ..." and "profile".
#pragma once

#include "app/launch_options.h"

int RunToolCommand(const LaunchOptions& options);
