#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LevelRunner.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;
using levelcheck::LevelRunner;
using levelcheck::RunSettings;

namespace {

struct LevelSeed {
    uint16_t level;
    uint64_t seed;
};

RunSettings Settings() {
    RunSettings s;
    s.resourceRoot = OV_RESOURCE_DIR;
    s.maxFrames = 60 * 60 * 2;
    return s;
}

fs::path Scratch() {
    fs::path dir = fs::temp_directory_path() / ("ov-levelrunner-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    return dir;
}

std::string Played(LevelRunner& runner, const LevelSeed& run, const fs::path& dataDir) {
    levelcheck::RunResult r = runner.Run(run.level, run.seed, dataDir);
    EXPECT_TRUE(r.report) << "level " << run.level << ": " << r.error;
    return r.report ? r.report->ToJson() : std::string();
}

}  // namespace

// Runs one after another on one engine start play exactly as each would on a start of its own: a
// won level's awards, opened levels or the seed of the run before must not leak into the next.
TEST(LevelRunnerTest, ReusedEnginePlaysEachRunAsAFreshStartWould) {
    engine::Log::SetConsoleEnabled(false);
    const fs::path scratch = Scratch();
    const std::vector<LevelSeed> runs = {{1, 1}, {2, 1}, {1, 2}, {1, 1}};

    std::vector<std::string> reused;
    {
        LevelRunner runner(Settings());
        for (size_t i = 0; i < runs.size(); ++i)
            reused.push_back(Played(runner, runs[i], scratch / ("reused-" + std::to_string(i))));
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        LevelRunner fresh(Settings());
        EXPECT_EQ(Played(fresh, runs[i], scratch / ("fresh-" + std::to_string(i))), reused[i])
            << "level " << runs[i].level << " seed " << runs[i].seed;
    }
    EXPECT_EQ(reused[0], reused[3]);
    // Each run's data folder is gone once the runner is.
    EXPECT_FALSE(fs::exists(scratch / "reused-3"));
    EXPECT_FALSE(fs::exists(scratch / "fresh-3"));
    fs::remove_all(scratch);
}
