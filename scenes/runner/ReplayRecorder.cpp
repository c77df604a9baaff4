/*
 * Records levels as they are played and writes each one out as a replay. Install hooks into scene
 * loading and the Present phase: entering the game scene captures the start state, each frame
 * feeds the tally, and leaving the scene joins the taped frames and the report to that state and
 * writes the result. All of this goes through one shared state, whose `current` is set just while
 * a level is being recorded. Finish closes an open level, then removes the hooks.
 */
#include "scenes/runner/ReplayRecorder.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputTape.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/PlayerPrefs.h"
#include "scenes/runner/PlayTally.h"
#include "scenes/runner/Replay.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr const char* kGameScene = "Game";

struct Recording {
    Replay replay;
    PlayTally tally;
    bool archived = false;  // into the data folder's replays too
};

struct State {
    bool installed = false;
    fs::path file;
    int levels = 0;  // recorded into `file` so far
    std::optional<Recording> current;
    int loadingListener = 0;
    int presentHook = 0;
};

State& S() {
    static State state;
    return state;
}

bool Write(const fs::path& path, const std::string& text) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Flushing here makes a write that fails late, such as on a full disk, count as a failure
    // before success is logged.
    if (!(out << text) || !out.flush()) {
        Log::Warning("Replay:Could not write " + path.string());
        return false;
    }
    Log::Info("Replay:Recorded " + path.string());
    return true;
}

// "20261225-183000-125-level3.json": names sort in the order the levels ended.
std::string ArchiveName(int level) {
    const DateTime now = Clock::UtcNow();
    char stamp[64];
    // The ticks left over within the second, divided by the ticks of one millisecond, give 0 to
    // 999. Zero padding keeps order by name the same as order by time.
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d-%03d", now.Year(), now.Month(), now.Day(), now.Hour(),
                  now.Minute(), now.Second(),
                  static_cast<int>(now.Ticks() % DateTime::kTicksPerSecond / (DateTime::kTicksPerSecond / 1000)));
    return std::string(stamp) + "-level" + std::to_string(level) + ".json";
}

void EndLevel() {
    auto& s = S();
    if (!s.current) return;
    Recording rec = std::move(*s.current);
    // Emptied before writing, so a second call for the same level returns early.
    s.current.reset();
    rec.replay.frames = InputTape::Frames();
    rec.replay.report = rec.tally.Report().ToJson();
    InputTape::Keep(false);
    const std::string text = rec.replay.ToJson();
    // The number goes up even if the write fails, so a failed second level still leaves the third
    // as "-3".
    if (!s.file.empty()) Write(ReplayRecorder::NumberedPath(s.file, ++s.levels), text);
    if (rec.archived) {
        const fs::path dir = ReplayRecorder::ArchiveDir();
        fs::path path = dir / ArchiveName(rec.replay.level);
        std::error_code ec;
        // Two levels can end in the same millisecond; the suffix keeps the earlier file from being
        // overwritten.
        for (int n = 2; fs::exists(path, ec); ++n)
            path = dir / (path.stem().string() + "-" + std::to_string(n) + ".json");
        if (Write(path, text)) ReplayRecorder::Prune(dir, ReplayRecorder::kKeptReplays);
    }
}

void StartLevel() {
    auto& s = S();
    // Read once as the level starts, so changing the setting during play takes effect from the
    // next level.
    const bool archived = ReplayRecorder::KeepReplays();
    if (s.file.empty() && !archived) return;
    InputTape::Keep(true);
    // A seed of its own, drawn from the run's random numbers so that a seeded run records the same.
    const uint64_t seed = Random::Engine()();
    s.current.emplace();
    s.current->replay = Replay::CaptureStart(seed);
    s.current->archived = archived;
}

}  // namespace

bool ReplayRecorder::KeepReplays() { return PlayerPrefs::GetBool(kKeepReplaysKey, false); }

void ReplayRecorder::SetKeepReplays(bool on) {
    PlayerPrefs::SetBool(kKeepReplaysKey, on);
    PlayerPrefs::Save();
}

void ReplayRecorder::Install(const std::string& file) {
    auto& s = S();
    // Ends the earlier recording first, or its listener and hook would stay registered beside the
    // new ones.
    if (s.installed) Finish();
    s = State{};
    s.installed = true;
    s.file = file;
    InputTape::Record();
    s.loadingListener = SceneManager::AddSceneLoadingListener([](const std::string& from, const std::string& to) {
        // Restarting a level can leave and enter the game scene in one load. The old recording
        // must be written before StartLevel replaces it.
        if (from == kGameScene) EndLevel();
        if (to == kGameScene) StartLevel();
    });
    s.presentHook = Engine::AddHook(Engine::Phase::Present, 1000, [] {
        if (S().current) S().current->tally.Observe();
    });
}

void ReplayRecorder::Finish() {
    auto& s = S();
    if (!s.installed) return;
    // Must come before the tape stops, since it collects the frames from it.
    EndLevel();
    SceneManager::RemoveListener(s.loadingListener);
    Engine::RemoveHook(s.presentHook);
    InputTape::Stop();
    s = State{};
}

fs::path ReplayRecorder::ArchiveDir() { return DataDir::Path() / "replays"; }

void ReplayRecorder::Prune(const fs::path& dir, size_t keep) {
    std::error_code ec;
    std::vector<fs::path> replays;
    // A folder that cannot be read ends the loop through `ec` instead of throwing.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json") replays.push_back(it->path());
    if (replays.size() <= keep) return;
    std::sort(replays.begin(), replays.end());
    // With 23 replays and 20 to keep, this removes indexes 0 to 2, the oldest after sorting.
    for (size_t i = 0; i + keep < replays.size(); ++i)
        if (!fs::remove(replays[i], ec)) Log::Warning("Replay:Could not remove the old replay " + replays[i].string());
}

fs::path ReplayRecorder::NumberedPath(const fs::path& file, int n) {
    if (n <= 1) return file;
    return file.parent_path() / (file.stem().string() + "-" + std::to_string(n) + file.extension().string());
}
