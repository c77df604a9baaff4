#pragma once
#include "AppOptions.h"

// Brings the engine up (window or headless), registers the scenes, runs the frame loop and shuts down.
class Runtime {
public:
    static int Run(const AppOptions& options);
};
