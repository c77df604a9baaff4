#pragma once
#include <optional>

#include "engine/render/WindowPlacement.h"
#include <cstdint>
#include <string>

// How a program brings the engine up.
struct BootOptions {
    // Where a window opens (the last run's place); unset: centred at width × height.
    std::optional<engine::WindowPlacement> placement;
    bool headless = false;
    uint64_t seed = 0;
    std::string resourceRoot;  // the packaged resources
    int width = 640;
    int height = 960;
    // Headless frames are drawn (by the software renderer) only when a picture is wanted.
    bool drawHeadless = false;
    // A window drawn by the graphics driver, or by the software rasterizer and copied to the window.
    bool accelerated = true;
};

// The start and end shared by the programs: engine, resources, rendering (a window, or headless),
// input, audio and every scene registered. The caller sets the data dir first and decides how the run
// starts.
class AppBoot {
public:
    // False (logged) when rendering cannot start.
    static bool Start(const BootOptions& options);
    static bool Windowed();
    // Writes the screenshot when one is asked for, shuts everything down; the exit code to return.
    static int Finish(const std::string& screenshot, int exitCode);
    // Runs frames (0: until the window closes); a window's screenshot is taken on the frame before the last.
    static void RunFrames(int64_t frames, bool screenshotWanted);
};
