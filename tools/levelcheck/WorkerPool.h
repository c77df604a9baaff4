#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "CheckOptions.h"
#include "LevelStats.h"

namespace levelcheck {

// The engine is one per process, so levels are played in worker processes: this program started
// again in its worker mode, one per level, at most `jobs` at a time. Each worker writes its answer
// into its own folder under `scratch`; its output goes to a log file there.
class WorkerPool {
public:
    // Answers in the order of `options.levels`; a worker that fails yields an answer with an error.
    static std::vector<WorkerAnswer> Run(const std::string& program, const CheckOptions& options,
                                         const std::filesystem::path& scratch);
};

}  // namespace levelcheck
