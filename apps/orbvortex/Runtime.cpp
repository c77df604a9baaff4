#include "Runtime.h"

#include "DesktopWindow.h"

#include <cstdint>

#include "engine/platform/Clock.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Http.h"
#include "engine/platform/DataDirLock.h"
#include "engine/core/Log.h"
#include "engine/platform/InstallPaths.h"
#include "engine/platform/Settings.h"
#include "game/ui/NoticeBoard.h"
#include "game/ui/ShowFPS.h"
#include "scenes/AppBoot.h"
#include "scenes/SceneRegistry.h"
#include "scenes/runner/ProgressReport.h"
#include "scenes/runner/ScenarioRunner.h"

#include <cstdio>
#include <fstream>

namespace {

// A run that ended with something the player had to be told (progress that could not be saved).
constexpr int kExitNotice = 3;

bool WantsScenario(const AppOptions& o) {
    return o.headless && (o.level > 0 || !o.script.empty() || !o.report.empty() || !o.mapFile.empty());
}

// --max-frames bounds a run without a scenario too.
int64_t FramesToRun(const AppOptions& options) {
    int64_t frames = options.frames;
    if (options.maxFrames > 0 && (frames == 0 || options.maxFrames < frames)) frames = options.maxFrames;
    return frames;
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
    if (!options.dataDir.empty()) engine::DataDir::SetOverride(options.dataDir);
    // One program per data folder: two would save one player's progress over each other.
    engine::DataDirLock folderLock;
    if (auto dir = engine::DataDir::Ensure()) {
        std::string why;
        if (folderLock.Acquire(*dir, why) == engine::DataDirLock::Result::HeldByOther) {
            std::fprintf(stderr, "orbvortex: Orb Vortex is already running with the data folder %s\n",
                         dir->c_str());
            return 2;
        }
    }
    // The console shows what a player should see; the whole story goes to the log file of the data folder.
    engine::Log::SetConsoleLevel(options.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);
    if (auto dir = engine::DataDir::Ensure(); dir && !options.progress) engine::Log::OpenFile((*dir / "orbvortex.log").string());
    engine::Http::SetOffline(options.offline);
    BootOptions boot;
    boot.headless = options.headless;
    boot.seed = options.seed;
    boot.resourceRoot = engine::InstallPaths::ResourceRoot(ORBVORTEX_DEFAULT_RESOURCE_DIR);
    boot.width = options.width;
    boot.height = options.height;
    boot.drawHeadless = !options.screenshot.empty();
    if (!options.sizeGiven) boot.placement = DesktopWindow::Restore();
    // The window's renderer: the command line's choice, else the setting, else the graphics driver.
    const std::string renderer =
        options.renderer.empty() ? engine::Settings::Get(engine::Settings::kRenderer, "accelerated") : options.renderer;
    if (renderer != "software" && renderer != "accelerated")
        engine::Log::Warning("Render:Unknown renderer '" + renderer + "' in " +
                             std::string(engine::Settings::kRenderer) + "; using accelerated");
    boot.accelerated = renderer != "software";
    if (!AppBoot::Start(boot)) return 1;
    if (!options.now.empty()) engine::Clock::FixFromArgument(options.now);
    DesktopWindow::Install();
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
        AppBoot::RunFrames(FramesToRun(options), !options.screenshot.empty());
    } else {
        SceneRegistry::Start();
        AppBoot::RunFrames(FramesToRun(options), !options.screenshot.empty());
    }

    DesktopWindow::Remember();
    exitCode = AppBoot::Finish(options.screenshot, exitCode);
    // What a screen would have told the player; a headless run that had to tell anything fails.
    for (const std::string& notice : game::NoticeBoard::All()) std::fprintf(stderr, "orbvortex: %s\n", notice.c_str());
    if (options.headless && exitCode == 0 && !game::NoticeBoard::All().empty()) exitCode = kExitNotice;
    engine::Log::CloseFile();
    return exitCode;
}
