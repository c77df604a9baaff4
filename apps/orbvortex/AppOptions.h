#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the command line asks of the program.
struct AppOptions {
    bool headless = false;
    int64_t frames = 0;  // 0: until the window closes (or the scenario ends)
    std::string screenshot;
    uint64_t seed = 20261223;
    std::string dataDir;
    int level = 0;  // 0: the level after the highest passed one
    std::string mapFile;
    std::string script;
    std::string report;
    int64_t maxFrames = 0;
    int width = 640;  // window or frame size in pixels
    int height = 960;
    bool sizeGiven = false;  // --size: the window opens at that size, not where it was left
    std::string renderer;  // "software" or "accelerated"; empty: the ORBVORTEX_RENDERER setting
    bool showHelp = false;
    bool progress = false;  // print the stored progress and exit
    bool showFps = false;   // the frame-rate read-out from the start (F3 toggles it)
    bool showVersion = false;
    std::string now;       // --now: the device clock of this run, "YYYY-MM-DDTHH:MM:SS" with an optional zone
    bool offline = false;  // --offline: no network request at all
    bool verbose = false;  // --verbose: every log line on the console, not only warnings and errors

    // Parses argv; on a bad argument returns nullopt and fills `error`.
    static std::optional<AppOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};
