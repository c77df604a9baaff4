#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "LevelBot.h"
#include "ShotPlanner.h"
#include "scenes/runner/HeadlessGame.h"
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

// Plays levels with a seed each in this process, one after another on one engine start: the engine
// comes up headless with the given resources on the first run, and every run after it begins from a
// fresh start of play with its own seed and a fresh data folder under `dataDir` (so no progress
// carries over from another run). The bot plays through the scenario runner.
class LevelRunner {
public:
    explicit LevelRunner(RunSettings settings);
    ~LevelRunner();
    LevelRunner(const LevelRunner&) = delete;
    LevelRunner& operator=(const LevelRunner&) = delete;

    RunResult Run(uint16_t level, uint64_t seed, const std::filesystem::path& dataDir);

private:
    RunSettings mSettings;
    std::unique_ptr<HeadlessGame> mGame;
    std::filesystem::path mDataDir;  // the folder of the run before, removed when the next one begins
};

}  // namespace levelcheck
