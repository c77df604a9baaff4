#include "scenes/RunOptions.h"

#include "engine/platform/CommandLine.h"

void RunOptions::AddTo(engine::CommandLine& line) {
    // No bigger than a screen can be: a frame of 8192x8192 takes seconds to draw.
    const engine::CommandLine::SizeLimits screen{64, 4096, int64_t{3840} * 2160};
    line.Flag("--headless", headless)
        .Flag("--help", showHelp)
        .Flag("-h", showHelp)
        .Flag("--version", showVersion)
        .Number<int64_t>("--frames", frames, 0, INT64_MAX)
        .Number<uint64_t>("--seed", seed, 0, UINT64_MAX)
        .Size("--size", width, height, screen,
              "WIDTHxHEIGHT in pixels, each side 64 to 4096 and at most 3840x2160 in all", &sizeGiven)
        .Text("--screenshot", screenshot)
        .Text("--data-dir", dataDir)
        .Text("--script", script)
        .Text("--report", report);
}
