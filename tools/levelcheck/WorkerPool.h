#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "CheckOptions.h"
#include "LevelStats.h"

namespace levelcheck {

// Levels are played in worker processes: this program started again in its worker mode, `jobs` of
// them, each playing its share of the levels one after another (so the program, its resources and
// tables are loaded once per worker, not once per level). Each worker writes one answer per level
// into its own folder under `scratch`; its output goes to a log file there. When a worker dies, the
// level it was playing is reported with the reason and its remaining levels go to a new worker.
class WorkerPool {
public:
    // Answers in the order of `options.levels`; a worker that fails yields an answer with an error.
    static std::vector<WorkerAnswer> Run(const std::string& program, const CheckOptions& options,
                                         const std::filesystem::path& scratch);
};

}  // namespace levelcheck
