// The game's program: picks the backends, loads the first scene and runs the frame loop,
// in a window or headless, optionally driven by a script.
#pragma once

#include "app/Options.h"

// The process exit code: 0 fine, 1 a failure at start (data folder, store), 2 bad usage or
// no display, 3 a script that stopped on an error.
int RunApp(const AppOptions& options);
