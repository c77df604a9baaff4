#include "Runtime.h"

#include "DesktopWindow.h"

#include <cstdint>

#include "engine/platform/Clock.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Http.h"
#include "engine/platform/DataDirLock.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/InstallPaths.h"
#include "engine/platform/Settings.h"
#include "game/ui/NoticeBoard.h"
#include "game/ui/ShowFPS.h"
#include "scenes/AppBoot.h"
#include "scenes/SceneRegistry.h"
#include "scenes/runner/ProgressReport.h"
#include "scenes/runner/Replay.h"
#include "scenes/runner/ReplayPlayer.h"
#include "scenes/runner/ReplayRecorder.h"
#include "scenes/runner/ScenarioRunner.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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

// The report goes to --report, or to the console.
bool WriteReport(const AppOptions& options, const std::string& json) {
    if (options.report.empty()) {
        std::fputs(json.c_str(), stdout);
        return true;
    }
    if (!(std::ofstream(options.report) << json)) {
        std::fprintf(stderr, "orbvortex: cannot write the report %s\n", options.report.c_str());
        return false;
    }
    return true;
}

// A script file may be a recorded replay instead: the runner plays those too.
bool IsReplayFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[256] = {};
    in.read(head, sizeof head);
    return Replay::LooksLikeReplay(std::string_view(head, static_cast<size_t>(in.gcount())));
}

// Plays a replay in a data folder of its own, so that the player's own progress stays as it is, and
// ends with its report: 0 when it is the recorded one, 1 when not, 2 when it cannot be played here.
int RunReplay(const AppOptions& options, const std::string& path) {
    std::string error;
    auto replay = Replay::Load(path, error);
    if (!replay) {
        std::fprintf(stderr, "orbvortex: %s: %s\n", path.c_str(), error.c_str());
        return 2;
    }
    const std::string resourceRoot = engine::InstallPaths::ResourceRoot(ORBVORTEX_DEFAULT_RESOURCE_DIR);
    engine::Resources::SetRoot(resourceRoot);
    if (std::string why = replay->Mismatch(); !why.empty()) {
        std::fprintf(stderr, "orbvortex: %s: cannot be replayed: %s\n", path.c_str(), why.c_str());
        return 2;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "orbvortex-replay-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "orbvortex: no folder for the replay's data in %s\n", pattern.c_str());
        return 1;
    }
    const fs::path dataDir = pattern;
    engine::DataDir::SetOverride(dataDir);
    engine::Log::SetConsoleLevel(options.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);
    engine::Http::SetOffline(true);
    BootOptions boot;
    boot.headless = options.headless;
    boot.seed = replay->seed;
    boot.resourceRoot = resourceRoot;
    boot.width = replay->width;
    boot.height = replay->height;
    int exitCode = 0;
    if (!AppBoot::Start(boot)) {
        exitCode = 1;
    } else {
        ReplayPlayer::RestorePrefs(*replay);
        SceneRegistry::Boot();
        auto report = ReplayPlayer::Play(*replay, AppBoot::Windowed(), error);
        if (!report) {
            std::fprintf(stderr, "orbvortex: %s: %s\n", path.c_str(), error.c_str());
            exitCode = 1;
        } else {
            const std::string json = report->ToJson();
            if (!WriteReport(options, json)) exitCode = 1;
            else if (json != replay->report) {
                std::fprintf(stderr, "orbvortex: %s: the replay ended with another report than the recorded play\n",
                             path.c_str());
                exitCode = 1;
            }
        }
        exitCode = AppBoot::Finish("", exitCode);
    }
    engine::Log::CloseFile();
    fs::remove_all(dataDir, ec);
    return exitCode;
}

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
    return WriteReport(options, report->ToJson()) ? 0 : 1;
}

}  // namespace

int Runtime::Run(const AppOptions& options) {
    if (!options.replay.empty()) return RunReplay(options, options.replay);
    if (!options.script.empty() && IsReplayFile(options.script)) return RunReplay(options, options.script);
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
    // The window's renderer: the command line's choice, else the setting, else our own rasterizer,
    // which starts sooner, holds less memory and costs less CPU than a driver that may itself draw
    // in software, and draws the same pixels as a headless screenshot.
    const std::string renderer =
        options.renderer.empty() ? engine::Settings::Get(engine::Settings::kRenderer, "software") : options.renderer;
    if (renderer != "software" && renderer != "accelerated")
        engine::Log::Warning("Render:Unknown renderer '" + renderer + "' in " +
                             std::string(engine::Settings::kRenderer) + "; using software");
    boot.accelerated = renderer == "accelerated";
    if (!AppBoot::Start(boot)) return 1;
    if (!options.now.empty()) engine::Clock::FixFromArgument(options.now);
    DesktopWindow::Install();
    game::ShowFPS::sShowAtStart = options.showFps;

    if (!options.progress) ReplayRecorder::Install(options.record);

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

    ReplayRecorder::Finish();
    DesktopWindow::Remember();
    exitCode = AppBoot::Finish(options.screenshot, exitCode);
    // What a screen would have told the player; a headless run that had to tell anything fails.
    for (const std::string& notice : game::NoticeBoard::All()) std::fprintf(stderr, "orbvortex: %s\n", notice.c_str());
    if (options.headless && exitCode == 0 && !game::NoticeBoard::All().empty()) exitCode = kExitNotice;
    engine::Log::CloseFile();
    return exitCode;
}
