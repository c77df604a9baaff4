/*
 * Brings the engine's systems up in a fixed order, runs the requested frames, and shuts down with
 * an exit code. Start must succeed before RunFrames, and Finish comes last. The render mode that
 * Start ends up with, read through Windowed, decides how input, audio and screenshots behave.
 */
#include "scenes/AppBoot.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "scenes/SceneRegistry.h"

using namespace engine;

bool AppBoot::Start(const BootOptions& o) {
    Engine::Init({.headless = o.headless, .seed = o.seed});
    Resources::SetRoot(o.resourceRoot);
    Log::Info("Resources:Root " + o.resourceRoot);  // which install a run used, for bug reports
    RenderConfig window;
    window.width = o.width;
    window.height = o.height;
    window.placement = o.placement;
    window.accelerated = o.accelerated;
    // A headless run skips the window attempt; a failed attempt falls through to the modes without
    // a display.
    bool rendering = !o.headless && RenderSystem::Init(window);
    if (!rendering) {
        if (!o.headless) Log::Warning("No window could be opened; running without a display");
        rendering = RenderSystem::Init(o.drawHeadless ? RenderMode::Software : RenderMode::Null, o.width, o.height);
    }
    if (!rendering) {
        Log::Error("Rendering could not start");
        return false;
    }
    // Asked only after rendering is up, because a requested window may have fallen back to a mode
    // without one.
    const bool windowed = Windowed();
    InputSystem::Init(windowed);
    InputSystem::AddResizeListener([](int w, int h) { RenderSystem::OnWindowResized(w, h); });
    AudioSystem::Init(o.headless || !windowed);
    SceneRegistry::RegisterAll();
    return true;
}

bool AppBoot::Windowed() { return RenderSystem::mode() == RenderMode::Window; }

void AppBoot::RunFrames(int64_t frames, bool screenshotWanted) {
    // With 100 frames and a screenshot wanted, 99 run here and Finish steps the last one; 0 and 1
    // pass through unchanged.
    Engine::Run(screenshotWanted && Windowed() && frames > 1 ? frames - 1 : frames);
}

int AppBoot::Finish(const std::string& screenshot, int exitCode) {
    if (!screenshot.empty() && !RenderSystem::Screenshot(screenshot)) {
        Log::Error("Could not write the screenshot " + screenshot);
        exitCode = 1;
    }
    if (Windowed() && !screenshot.empty()) Engine::Step(1.0f / 60.0f);  // a window saves when it presents
    Engine::Shutdown();
    PlayerPrefs::Close();
    return exitCode;
}
