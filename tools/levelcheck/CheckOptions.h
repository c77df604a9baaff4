#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "LevelRunner.h"

namespace levelcheck {

// The command line of levelcheck.
struct CheckOptions {
    std::vector<int> levels;
    int seeds = 1;
    // A level that none of its seeds won is played again with up to this many further seeds, and
    // counts as never won only when none of them wins either: one unlucky run is not a broken level.
    int retries = 0;
    int jobs = 1;
    std::string jsonFile;
    std::string chartFile;
    bool quiet = false;
    RunSettings run;
    // The hidden worker mode: play every seed of each of these levels in turn, in this one process,
    // and write each level's answer into the folder `outDir` as it is done (AnswerFile).
    std::vector<int> workerLevels;
    std::string outDir;

    // Nothing, with the reason in `error`, for a bad command line.
    static std::optional<CheckOptions> Parse(const std::vector<std::string>& args, std::string& error);
    // "1-100", "7", "1,3,10-12": ascending, without repeats; nothing when malformed.
    static std::optional<std::vector<int>> ParseLevels(const std::string& text);
    // Arguments that hand this run's settings on to a worker.
    std::vector<std::string> WorkerArgs(const std::vector<int>& levels, const std::string& outDir) const;
    static std::string AnswerFile(int level) { return "level-" + std::to_string(level) + ".json"; }

    static const char* Usage();
};

}  // namespace levelcheck
