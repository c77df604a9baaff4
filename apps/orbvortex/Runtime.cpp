#include "Runtime.h"

#include <cstdlib>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "scenes/SceneRegistry.h"

using namespace engine;

namespace {

// The packaged resources sit in the build tree unless the environment names another root.
void ChooseResourceRoot() {
    if (const char* env = std::getenv("ORBVORTEX_RESOURCES"); env && *env)
        Resources::SetRoot(env);
    else
        Resources::SetRoot(ORBVORTEX_DEFAULT_RESOURCE_DIR);
}

bool StartRendering(const AppOptions& options) {
    if (!options.headless && RenderSystem::Init(RenderMode::Window)) return true;
    if (!options.headless) Log::Warning("No window could be opened; running without a display");
    // Headless frames are only drawn when a picture is wanted.
    return RenderSystem::Init(options.screenshot.empty() ? RenderMode::Null : RenderMode::Software);
}

}  // namespace

int Runtime::Run(const AppOptions& options) {
    Engine::Init({.headless = options.headless, .seed = options.seed});
    if (!options.dataDir.empty()) DataDir::SetOverride(options.dataDir);
    ChooseResourceRoot();
    if (!StartRendering(options)) {
        Log::Error("Rendering could not start");
        return 1;
    }
    bool windowed = RenderSystem::mode() == RenderMode::Window;
    InputSystem::Init(windowed);
    InputSystem::AddResizeListener([](int w, int h) { RenderSystem::OnWindowResized(w, h); });
    AudioSystem::Init(options.headless || !windowed);

    SceneRegistry::RegisterAll();
    std::string first = SceneRegistry::FirstScene(options.level);
    SceneManager::LoadScene(first);

    Engine::Run(options.frames);

    int exitCode = 0;
    if (!options.screenshot.empty() && !RenderSystem::Screenshot(options.screenshot)) {
        Log::Error("Could not write the screenshot " + options.screenshot);
        exitCode = 1;
    }
    Engine::Shutdown();
    PlayerPrefs::Close();
    return exitCode;
}
