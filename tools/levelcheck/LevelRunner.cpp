#include "LevelRunner.h"

#include <system_error>

#include "scenes/runner/HeadlessGame.h"

namespace levelcheck {

namespace fs = std::filesystem;

RunResult LevelRunner::Run(uint16_t level, uint64_t seed, const fs::path& dataDir, const RunSettings& settings) {
    RunResult result;
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    fs::create_directories(dataDir, ec);
    if (ec) {
        result.error = "cannot make the data folder " + dataDir.string() + ": " + ec.message();
        return result;
    }

    {
        HeadlessGame game(dataDir.string(), seed, settings.resourceRoot.string());
        // The bot goes before the engine shuts down: it has hooked into the frame.
        LevelBot bot(settings.planner, settings.maxShots, settings.trace);
        ScenarioOptions options;
        options.level = level;
        options.mapFile = settings.mapFile;
        options.maxFrames = settings.maxFrames;
        options.shotPolicy = [&bot] { return bot.NextShot(); };
        result.report = ScenarioRunner::Run(options, result.error);
        result.tally = bot.tally();
    }
    fs::remove_all(dataDir, ec);
    return result;
}

}  // namespace levelcheck
