/*
 * Brackets each run with BeginRun and EndRun: the constructor sets the resource root and begins,
 * Restart ends and begins again, and the destructor ends. Both halves are static and work on
 * process-wide systems, so a run must be ended before another begins.
 */
#include "scenes/runner/HeadlessGame.h"

#include <filesystem>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "scenes/SceneRegistry.h"

using namespace engine;

HeadlessGame::HeadlessGame(const std::string& dataDir, uint64_t seed, const std::string& resourceRoot) {
    Resources::SetRoot(resourceRoot);
    BeginRun(dataDir, seed);
}

HeadlessGame::~HeadlessGame() { EndRun(); }

void HeadlessGame::Restart(const std::string& dataDir, uint64_t seed) {
    EndRun();
    BeginRun(dataDir, seed);
}

void HeadlessGame::BeginRun(const std::string& dataDir, uint64_t seed) {
    Engine::Init({.headless = true, .seed = seed});
    DataDir::SetOverride(dataDir);
    PlayerPrefs::Open(std::filesystem::path(dataDir) / "prefs.sqlite");
    RenderSystem::Init(RenderMode::Null);
    InputSystem::Init(false);
    AudioSystem::Init(true);
    SceneRegistry::RegisterAll();
    // Comes last: the progress store, null renderer, input and audio are up by now, and the scenes
    // are registered.
    SceneRegistry::Boot();
}

void HeadlessGame::EndRun() {
    Engine::Shutdown();
    Screen::ReleaseShape();
    PlayerPrefs::Close();
}
