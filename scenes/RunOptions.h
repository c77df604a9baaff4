#pragma once
#include <cstdint>
#include <string>

namespace engine {
class CommandLine;
}

// What the command lines of the game and the editor share: how the program runs and what it leaves.
struct RunOptions {
    bool headless = false;
    int64_t frames = 0;  // 0: until the window closes (or the script ends)
    std::string screenshot;
    uint64_t seed = 20261223;
    std::string dataDir;
    std::string script;
    std::string report;
    int width = 640;  // window or frame size in pixels
    int height = 960;
    bool sizeGiven = false;  // --size: the window opens at that size, not where it was left
    bool showHelp = false;
    bool showVersion = false;

    // --headless --frames --screenshot --seed --data-dir --script --report --size --help/-h --version
    void AddTo(engine::CommandLine& line);
};
