#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "LevelBot.h"
#include "ShotPlanner.h"
#include "scenes/runner/ScenarioRunner.h"

namespace levelcheck {

struct RunSettings {
    std::filesystem::path resourceRoot;
    // A map to play instead of the level's own (one level at a time).
    std::string mapFile;
    int64_t maxFrames = 60 * 60 * 6;  // six minutes of play
    int maxShots = 400;
    PlannerOptions planner;
    bool trace = false;
};

struct RunResult {
    std::optional<ScenarioReport> report;  // nothing when the level could not be played
    std::string error;
    PredictionTally tally;
};

// Plays one level with one seed in this process: brings the engine up headless with that seed, a
// fresh data folder under `dataDir` (so no progress carries over from another run) and the given
// resources, lets the bot play through the scenario runner, and shuts everything down again.
class LevelRunner {
public:
    static RunResult Run(uint16_t level, uint64_t seed, const std::filesystem::path& dataDir,
                         const RunSettings& settings);
};

}  // namespace levelcheck
