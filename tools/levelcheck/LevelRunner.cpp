/*
 * Plays one run at a time on a HeadlessGame that is built on the first run and restarted on later
 * ones. Each run gets an emptied data folder, a new bot and options whose shot policy asks that
 * bot; the report and the bot's tally come back together. The folder of the run before is deleted
 * once the game has moved to the new one.
 */
#include "LevelRunner.h"

#include <system_error>

namespace levelcheck {

namespace fs = std::filesystem;

LevelRunner::LevelRunner(RunSettings settings) : mSettings(std::move(settings)) {}

LevelRunner::~LevelRunner() {
    // The game goes first, since it may still hold progress open in the folder removed below.
    mGame.reset();
    std::error_code ec;
    if (!mDataDir.empty()) fs::remove_all(mDataDir, ec);
}

RunResult LevelRunner::Run(uint16_t level, uint64_t seed, const fs::path& dataDir) {
    RunResult result;
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    fs::create_directories(dataDir, ec);
    if (ec) {
        result.error = "cannot make the data folder " + dataDir.string() + ": " + ec.message();
        return result;
    }
    if (mGame)
        mGame->Restart(dataDir.string(), seed);
    else
        mGame = std::make_unique<HeadlessGame>(dataDir.string(), seed, mSettings.resourceRoot.string());
    // The run before kept its progress open until now.
    if (!mDataDir.empty() && mDataDir != dataDir) fs::remove_all(mDataDir, ec);
    mDataDir = dataDir;

    // The bot goes before the next run begins: it has hooked into the frame.
    LevelBot bot(mSettings.planner, mSettings.maxShots, mSettings.trace);
    ScenarioOptions options;
    options.level = level;
    options.mapFile = mSettings.mapFile;
    options.maxFrames = mSettings.maxFrames;
    options.shotPolicy = [&bot] { return bot.NextShot(); };
    result.report = ScenarioRunner::Run(options, result.error);
    result.tally = bot.tally();
    return result;
}

}  // namespace levelcheck
