#pragma once
#include <string>

namespace levelgen {

struct PlayRequest {
    std::string resourceDir;
    std::string mapFile;   // played instead of the level's packaged map; empty for that one
    int level = 1;
    std::string policy;    // "up": always straight up; "spread": aims fanned across the top
    int runs = 10;
    int maxShots = 80;
};

// Plays a level headless in the real game scene, once per seed, and prints one line per run and a
// summary: a designer's quick feel for a draft, not a verdict.
int PlayLevel(const PlayRequest& request);

}  // namespace levelgen
