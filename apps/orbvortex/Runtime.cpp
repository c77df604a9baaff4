#include "Runtime.h"

#include <cstdlib>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/DataDirLock.h"
#include "engine/platform/InstallPaths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Settings.h"
#include "engine/render/RenderSystem.h"
#include "game/ui/NoticeBoard.h"
#include "game/ui/ShowFPS.h"
#include "scenes/SceneRegistry.h"
#include "scenes/runner/ProgressReport.h"
#include "scenes/runner/ScenarioRunner.h"

#include <cstdio>
#include <fstream>

using namespace engine;

namespace {

void ChooseResourceRoot() { Resources::SetRoot(InstallPaths::ResourceRoot(ORBVORTEX_DEFAULT_RESOURCE_DIR)); }

// The window's renderer: the command line's choice, else the setting, else the graphics driver.
bool Accelerated(const AppOptions& options) {
    std::string choice = options.renderer.empty() ? Settings::Get(Settings::kRenderer, "accelerated") : options.renderer;
    if (choice == "software") return false;
    if (choice != "accelerated")
        Log::Warning("Render:Unknown renderer '" + choice + "' in " + std::string(Settings::kRenderer) +
                     "; using accelerated");
    return true;
}

bool StartRendering(const AppOptions& options) {
    if (!options.headless) {
        RenderConfig window;
        window.width = options.width;
        window.height = options.height;
        window.accelerated = Accelerated(options);
        if (RenderSystem::Init(window)) return true;
    }
    if (!options.headless) Log::Warning("No window could be opened; running without a display");
    // Headless frames are only drawn when a picture is wanted.
    return RenderSystem::Init(options.screenshot.empty() ? RenderMode::Null : RenderMode::Software, options.width,
                              options.height);
}

}  // namespace

namespace {

// A run that ended with something the player had to be told (progress that could not be saved).
constexpr int kExitNotice = 3;

bool WantsScenario(const AppOptions& o) {
    return o.headless && (o.level > 0 || !o.script.empty() || !o.report.empty() || !o.mapFile.empty());
}

// A window shows its frame when it presents, so its screenshot is asked for before the last frame.
void RunFrames(const AppOptions& options) {
    bool shotFromWindow = !options.screenshot.empty() && RenderSystem::mode() == RenderMode::Window;
    // --max-frames bounds a run without a scenario too.
    int64_t frames = options.frames;
    if (options.maxFrames > 0 && (frames == 0 || options.maxFrames < frames)) frames = options.maxFrames;
    Engine::Run(shotFromWindow && frames > 1 ? frames - 1 : frames);
}

// A run names a level (or a map to play) or starts like the game does, at "Start".
bool OpensLevel(const AppOptions& o) { return o.level > 0 || !o.mapFile.empty(); }

int RunScenario(const AppOptions& options, const ScenarioScript& script) {
    ScenarioOptions scenario;
    scenario.level = OpensLevel(options) ? SceneRegistry::ChooseLevel(options.level) : 0;
    scenario.mapFile = options.mapFile;
    scenario.script = script;
    scenario.maxFrames = options.maxFrames;
    std::string error;
    auto report = ScenarioRunner::Run(scenario, error);
    if (!report) {
        ScenarioReport notYet;
        std::fprintf(stderr, "orbvortex: %s\n", error.c_str());
        if (!options.report.empty()) std::ofstream(options.report) << notYet.ToJson();
        return 1;
    }
    std::string json = report->ToJson();
    if (options.report.empty()) {
        std::fputs(json.c_str(), stdout);
    } else if (!(std::ofstream(options.report) << json)) {
        std::fprintf(stderr, "orbvortex: cannot write the report %s\n", options.report.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int Runtime::Run(const AppOptions& options) {
    ScenarioScript script;
    if (!options.script.empty()) {
        std::string error;
        auto parsed = ScenarioScript::Load(options.script, error);
        if (!parsed) {
            std::fprintf(stderr, "orbvortex: %s: %s\n", options.script.c_str(), error.c_str());
            return 2;
        }
        script = *parsed;
    }
    if (!options.dataDir.empty()) DataDir::SetOverride(options.dataDir);
    // One program per data folder: two would save one player's progress over each other.
    DataDirLock folderLock;
    if (auto dir = DataDir::Ensure()) {
        std::string why;
        if (folderLock.Acquire(*dir, why) == DataDirLock::Result::HeldByOther) {
            std::fprintf(stderr, "orbvortex: Orb Vortex is already running with the data folder %s\n",
                         dir->c_str());
            return 2;
        }
    }
    Engine::Init({.headless = options.headless, .seed = options.seed});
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
    game::ShowFPS::sShowAtStart = options.showFps;

    int exitCode = 0;
    if (options.progress) {
        SceneRegistry::Boot();
        std::fputs(ProgressReport::ToJson().c_str(), stdout);
    } else if (WantsScenario(options)) {
        if (OpensLevel(options)) SceneRegistry::Boot();
        exitCode = RunScenario(options, script);
    } else if (OpensLevel(options)) {
        SceneRegistry::Boot();
        SceneRegistry::OpenLevel(SceneRegistry::ChooseLevel(options.level));
        RunFrames(options);
    } else {
        SceneRegistry::Start();
        RunFrames(options);
    }

    if (!options.screenshot.empty() && !RenderSystem::Screenshot(options.screenshot)) {
        Log::Error("Could not write the screenshot " + options.screenshot);
        exitCode = 1;
    }
    if (windowed && !options.screenshot.empty()) Engine::Step(1.0f / 60.0f);  // a window saves when it presents
    Engine::Shutdown();
    PlayerPrefs::Close();
    // What a screen would have told the player; a headless run that had to tell anything fails.
    for (const std::string& notice : game::NoticeBoard::All()) std::fprintf(stderr, "orbvortex: %s\n", notice.c_str());
    if (options.headless && exitCode == 0 && !game::NoticeBoard::All().empty()) exitCode = kExitNotice;
    return exitCode;
}
