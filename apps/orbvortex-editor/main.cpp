// orbvortex-editor: the level designers' map editor, on the game's own engine and field code.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EditorOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/DataDirLock.h"
#include "engine/platform/InstallPaths.h"
#include "game/data/VersionInfo.h"
#include "game/editor/MapProver.h"
#include "game/field/GameMap.h"
#include "scenes/AppBoot.h"
#include "scenes/SceneRegistry.h"
#include "scenes/editor/EditorRunner.h"
#include "scenes/editor/EditorScene.h"

namespace fs = std::filesystem;

namespace {

// Run from the build tree, the editor works on the source tree's maps; installed, on a folder of
// the data dir.
fs::path DefaultMapsDir() {
    std::error_code ec;
    const fs::path exe = fs::weakly_canonical(fs::read_symlink("/proc/self/exe", ec), ec);
    const fs::path build = fs::weakly_canonical(ORBVORTEX_BINARY_DIR, ec);
    const fs::path source = fs::path(ORBVORTEX_SOURCE_DIR) / "Assets" / "Resources" / "Map";
    const std::string e = exe.string(), b = build.string();
    // File system failures land in `ec` instead of being thrown. An empty build path would match
    // every executable, since comparing zero characters gives equal, so it is ruled out first. For
    // example, /work/build/bin/orbvortex-editor starts with /work/build and gets the source maps,
    // provided that folder exists.
    if (!b.empty() && e.compare(0, b.size(), b) == 0 && fs::is_directory(source, ec)) return source;
    return engine::DataDir::Path() / "maps";
}

// The level checker installed with the editor, else the one of the build tree.
std::string LevelCheckProgram() {
    // The variable wins over both; set but empty, it counts as not set.
    if (const char* env = std::getenv("ORBVORTEX_LEVELCHECK"); env && *env) return env;
    return engine::InstallPaths::HelperProgram("levelcheck", ORBVORTEX_LEVELCHECK);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = EditorOptions::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "orbvortex-editor: %s\n%s", error.c_str(), EditorOptions::Usage());
        return 2;
    }
    // Help and version are answered before the data folder is locked, so they work while another
    // program holds it.
    if (options->showHelp) {
        std::fputs(EditorOptions::Usage(), stdout);
        return 0;
    }
    if (options->showVersion) {
        const auto& channel = StaticData::VersionInfo::CurChannelInfo();
        std::printf("orbvortex-editor %s (build %d)\n", channel.mVersion.c_str(), channel.mBuildVersion);
        return 0;
    }
    // Stays empty without --script. A given script is loaded before the engine starts, so a bad
    // file ends the run with 2 before a window opens.
    EditorScript script;
    if (!options->script.empty()) {
        auto parsed = EditorScript::Load(options->script, error);
        if (!parsed) {
            std::fprintf(stderr, "orbvortex-editor: %s: %s\n", options->script.c_str(), error.c_str());
            return 2;
        }
        script = *parsed;
    }

    // Has to come before the lock and DefaultMapsDir, which both ask DataDir for the folder.
    if (!options->dataDir.empty()) engine::DataDir::SetOverride(options->dataDir);
    // The editor's playtests and DeleteData write the player's store: one program per data folder.
    engine::DataDirLock folderLock;
    // Only a lock held by another program ends the run; with no data folder, or another result
    // from Acquire, the editor goes on. The lock object belongs to main, so it lasts past
    // AppBoot::Finish.
    if (auto dir = engine::DataDir::Ensure()) {
        std::string why;
        if (folderLock.Acquire(*dir, why) == engine::DataDirLock::Result::HeldByOther) {
            std::fprintf(stderr, "orbvortex-editor: Orb Vortex is already running with the data folder %s\n",
                         dir->c_str());
            return 2;
        }
    }
    BootOptions boot;
    boot.headless = options->headless;
    boot.seed = options->seed;
    boot.resourceRoot = engine::InstallPaths::ResourceRoot(ORBVORTEX_DEFAULT_RESOURCE_DIR);
    boot.width = options->width;
    boot.height = options->height;
    boot.drawHeadless = !options->screenshot.empty();
    if (!AppBoot::Start(boot)) return 1;
    SceneRegistry::Boot();  // the editor opens on its own scene, so it makes the global objects itself

    // The map folder and the checker are set before the scene or the runner starts. An existing
    // folder is no error for create_directories, and a failure is left in `ec` without ending the
    // editor.
    game::GameMap::sEditorMapDir = options->mapsDir.empty() ? DefaultMapsDir() : fs::path(options->mapsDir);
    std::error_code ec;
    fs::create_directories(game::GameMap::sEditorMapDir, ec);
    game::MapProver::sLevelCheckProgram = LevelCheckProgram();
    EditorScene::Register();

    int exitCode = 0;
    // Batch mode needs --headless with a script or a report: --headless --report out.json alone
    // runs the empty script. Other runs open the editor scene and its frame loop.
    if (options->headless && (!options->script.empty() || !options->report.empty())) {
        EditorReport report = EditorRunner::Run(script);
        const std::string json = report.ToJson();
        if (options->report.empty()) {
            std::fputs(json.c_str(), stdout);
        } else if (!(std::ofstream(options->report) << json)) {
            // A lost report makes the run fail, yet it still goes through AppBoot::Finish below.
            std::fprintf(stderr, "orbvortex-editor: cannot write the report %s\n", options->report.c_str());
            exitCode = 1;
        }
    } else {
        engine::SceneManager::LoadScene(EditorScene::kName);
        AppBoot::RunFrames(options->frames, !options->screenshot.empty());
    }
    return AppBoot::Finish(options->screenshot, exitCode);
}
