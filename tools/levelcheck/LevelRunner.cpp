#include "LevelRunner.h"

#include <system_error>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "scenes/SceneRegistry.h"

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

    engine::Engine::Init({.headless = true, .seed = seed});
    engine::DataDir::SetOverride(dataDir);
    engine::Resources::SetRoot(settings.resourceRoot.string());
    if (!engine::RenderSystem::Init(engine::RenderMode::Null)) {
        result.error = "rendering could not start";
    } else {
        engine::InputSystem::Init(false);
        engine::AudioSystem::Init(true);
        SceneRegistry::RegisterAll();
        SceneRegistry::Boot();

        // The bot goes before the engine shuts down: it may have hooked into the frame.
        LevelBot bot(settings.planner, settings.maxShots, settings.trace);
        ScenarioOptions options;
        options.level = level;
        options.maxFrames = settings.maxFrames;
        options.shotPolicy = [&bot] { return bot.NextShot(); };
        result.report = ScenarioRunner::Run(options, result.error);
        result.tally = bot.tally();
    }
    engine::Engine::Shutdown();
    engine::PlayerPrefs::Close();
    fs::remove_all(dataDir, ec);
    return result;
}

}  // namespace levelcheck
