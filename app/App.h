// The game's program: opens the backends (app/Backends.h), builds the engine and the
// script's world, loads the first scene and runs the frame loop, in a window or
// headless, optionally driven by a script.
#pragma once

#include "app/Options.h"

// The process exit code: 0 fine (a read-only data folder included: it is played in
// memory), 1 a failure at start (no data folder, no offscreen frame), 2 bad usage or no
// display, 3 a script that stopped on an error, 4 a broken check of the soak bot (--bot).
int RunApp(const AppOptions& options);
