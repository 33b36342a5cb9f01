// The tools of the vantor executable: "prefs ...", "profile" and --check-settings.
#pragma once

#include "app/launch_options.h"

int RunToolCommand(const LaunchOptions& options);
