#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scenes/RunOptions.h"

// What the command line asks of the program.
struct AppOptions : RunOptions {
    int level = 0;  // 0: the level after the highest passed one
    std::string mapFile;
    std::string record;  // --record: each level played is saved as a replay there (later levels FILE-2 …)
    std::string replay;  // --replay: plays a recorded level again
    int64_t maxFrames = 0;
    std::string renderer;  // "software" or "accelerated"; empty: the ORBVORTEX_RENDERER setting
    bool progress = false;  // print the stored progress and exit
    bool showFps = false;   // the frame-rate read-out from the start (F3 toggles it)
    std::string now;       // --now: the device clock of this run, "YYYY-MM-DDTHH:MM:SS" with an optional zone
    bool offline = false;  // --offline: no network request at all
    bool verbose = false;  // --verbose: every log line on the console, not only warnings and errors

    // Parses argv; on a bad argument returns nullopt and fills `error`.
    static std::optional<AppOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};
