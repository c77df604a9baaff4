// levelcheck: plays levels through the real game scene with a shot-choosing bot and reports, per
// level, how often it is won, with how many stars, shots and punishment balls, and how runs are lost.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CheckOptions.h"
#include "LevelRunner.h"
#include "LevelStats.h"
#include "StatsChart.h"
#include "WorkerPool.h"
#include "engine/core/Log.h"
#include "engine/platform/Http.h"
#include "engine/platform/InstallPaths.h"

namespace fs = std::filesystem;
using namespace levelcheck;

namespace {

// The steady clock is not moved by changes to the system time, so a duration cannot come out
// negative.
double SecondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The fallback RunCheck uses when the options name no resource root.
fs::path DefaultResources() {
    return engine::InstallPaths::ResourceRoot(LEVELCHECK_DEFAULT_RESOURCE_DIR);
}

// The text goes to a neighbouring .tmp file that is then renamed, so it stays on one file system
// and the final name appears in one step. A worker that dies while writing therefore leaves no
// half answer under the name the pool looks for. The inner block closes the stream, and so flushes
// it, before the rename.
bool WriteAtomically(const fs::path& path, const std::string& text) {
    const fs::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!(out << text)) return false;
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    return !ec;
}

// Worker mode: every seed of each level, one level after another on this process's one engine
// start, each answer written as soon as its level is done (so a crash loses only the level it
// happened in).
int RunWorker(const CheckOptions& o) {
    if (!o.run.trace) engine::Log::SetConsoleEnabled(false);
    // Played offline: no run waits on a time server or an advertisement, and each plays the same
    // whatever the network does.
    engine::Http::SetOffline(true);
    const fs::path dir = o.outDir;
    LevelRunner runner(o.run);
    for (int level : o.workerLevels) {
        const auto t0 = std::chrono::steady_clock::now();
        WorkerAnswer answer;
        answer.level = level;
        int wins = 0;
        // With 5 seeds and 3 retries, seeds 1 to 5 are always played and 6 to 8 only while nothing
        // is won; a win at seed 6 stops before 7 and leaves six reports.
        for (int seed = 1; seed <= o.seeds + o.retries; ++seed) {
            if (seed > o.seeds && wins > 0) break;  // retries only for a level no seed has won
            // Each run gets a folder of its own, such as data-12-3 for level 12 and seed 3.
            RunResult r = runner.Run(static_cast<uint16_t>(level), static_cast<uint64_t>(seed),
                                     dir / ("data-" + std::to_string(level) + "-" + std::to_string(seed)));
            // Counted before the report is checked, so the predictions of a run that failed are
            // included.
            answer.predictionsChecked += r.tally.checked;
            answer.predictionsRight += r.tally.right;
            if (!r.report) {
                // One run without a report voids the whole level: the earlier reports are dropped,
                // so an answer never carries both an error and partial results.
                answer.error = r.error.empty() ? "the level could not be played" : r.error;
                answer.reports.clear();
                break;
            }
            if (r.report->result == "Win") ++wins;
            answer.reports.push_back(*r.report);
        }
        answer.seconds = SecondsSince(t0);
        const fs::path out = dir / CheckOptions::AnswerFile(level);
        // Written for a failed level too, so the pool receives the reason instead of taking the
        // gap for a crash. If the write itself fails, the worker stops, and the pool gives the
        // levels after this one to another worker.
        if (!WriteAtomically(out, answer.ToJson())) {
            std::fprintf(stderr, "levelcheck: cannot write %s\n", out.c_str());
            return 1;
        }
    }
    return 0;
}

// The link names the running program whatever argv[0] or the search path say, and posix_spawn
// needs a real path because it does not search. Returns an empty string when the link cannot be
// read.
std::string SelfPath() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

void PrintTable(const std::vector<LevelStats>& stats) {
    std::printf("level  runs  win%%  stars  shots  punish  hitwall hitbomb stuck  seconds\n");
    for (const LevelStats& s : stats) {
        if (!s.error.empty()) {
            std::printf("%5d  cannot be played: %s\n", s.level, s.error.c_str());
            continue;
        }
        // winRate is a share from 0 to 1, so 0.25 prints as 25.
        std::printf("%5d  %4d  %4.0f  %5.2f  %5.1f  %6.1f  %7d %7d %5d  %7.2f\n", s.level, s.runs, s.winRate * 100,
                    s.meanStars, s.meanShots, s.meanPunishments, s.hitWall, s.hitBomb, s.stuck, s.seconds);
    }
}

// Returns 0 when each level was won at least once, 1 when some level was not, and 2 when the
// set-up or an output file failed. The options come in as a copy because the resource root is
// filled in here before they go on to the pool.
int RunCheck(CheckOptions o) {
    const auto t0 = std::chrono::steady_clock::now();
    if (o.run.resourceRoot.empty()) o.run.resourceRoot = DefaultResources();
    o.run.resourceRoot = fs::absolute(o.run.resourceRoot);
    // Checked before any worker starts, so a wrong folder gives one message instead of a failure
    // for each level.
    if (!fs::is_directory(o.run.resourceRoot / "Map")) {
        std::fprintf(stderr, "levelcheck: no level maps under %s\n", o.run.resourceRoot.c_str());
        return 2;
    }
    const std::string self = SelfPath();
    if (self.empty()) {
        std::fprintf(stderr, "levelcheck: cannot find its own program file\n");
        return 2;
    }
    std::string tmpl = (fs::temp_directory_path() / "levelcheck-XXXXXX").string();
    // mkdtemp replaces the X letters in place, so it needs a writable buffer; only after this call
    // does tmpl hold the folder's real name.
    if (!::mkdtemp(tmpl.data())) {
        std::fprintf(stderr, "levelcheck: cannot make a scratch folder\n");
        return 2;
    }
    const fs::path scratch = tmpl;

    std::vector<WorkerAnswer> answers = WorkerPool::Run(self, o, scratch);
    std::vector<LevelStats> stats;
    int failures = 0, checked = 0, right = 0;
    for (const WorkerAnswer& a : answers) {
        LevelStats s = LevelStats::FromReports(a.level, a.reports);
        // The statistics are built from the reports alone; the playing time and the error have to
        // be carried over from the answer.
        s.seconds = a.seconds;
        s.error = a.error;
        // A level with both an error and no wins still counts once. The closing loop uses the same
        // test, so it names exactly the levels counted here.
        if (!s.error.empty() || s.wins == 0) ++failures;
        checked += a.predictionsChecked;
        right += a.predictionsRight;
        stats.push_back(std::move(s));
    }
    const double elapsed = SecondsSince(t0);
    std::error_code ec;
    // The folder can go now, because the answers are in memory and the log tails are already part
    // of their error texts. A failed removal is ignored, since it does not change the result.
    fs::remove_all(scratch, ec);

    if (!o.quiet) PrintTable(stats);
    int wins = 0, runs = 0;
    for (const LevelStats& s : stats) {
        wins += s.wins;
        runs += s.runs;
    }
    std::printf("levelcheck: %zu level%s, %d runs, %d won; %d level%s never won or unplayable; %.1f s with %d job%s\n",
                stats.size(), stats.size() == 1 ? "" : "s", runs, wins, failures, failures == 1 ? "" : "s", elapsed,
                o.jobs, o.jobs == 1 ? "" : "s");
    const std::vector<RouteStats> routes = RouteStats::FromLevels(stats);
    if (routes.size() > 1)
        for (const RouteStats& r : routes)
            std::printf("levelcheck: route %2d (%d level%s): win rate %3.0f %%, mean stars %.2f, mean shots %.1f\n", r.route,
                        r.levels, r.levels == 1 ? "" : "s", r.winRate * 100, r.meanStars, r.meanShots);
    // Both totals come from the workers' tallies and are printed only when tracing, and only if at
    // least one prediction was checked.
    if (o.run.trace && checked > 0)
        std::printf("levelcheck: %d of %d predicted landing slots were right\n", right, checked);

    // Set before the files are written, so that a failed JSON or chart file can raise a 0 or 1 to
    // 2.
    int code = failures > 0 ? 1 : 0;
    if (!o.jsonFile.empty()) {
        // The ordered variant keeps the keys in the order they are set here; the plain json type
        // would sort them by name.
        nlohmann::ordered_json j;
        j["seeds"] = o.seeds;
        j["retries"] = o.retries;
        j["jobs"] = o.jobs;
        j["elapsedSeconds"] = elapsed;
        j["levels"] = nlohmann::ordered_json::array();
        for (const LevelStats& s : stats) j["levels"].push_back(s.ToJson());
        j["routes"] = nlohmann::ordered_json::array();
        for (const RouteStats& r : routes)
            j["routes"].push_back({{"route", r.route},
                                   {"levels", r.levels},
                                   {"winRate", r.winRate},
                                   {"meanStars", r.meanStars},
                                   {"meanShots", r.meanShots}});
        if (!WriteAtomically(o.jsonFile, j.dump(2) + "\n")) {
            std::fprintf(stderr, "levelcheck: cannot write %s\n", o.jsonFile.c_str());
            code = 2;
        }
    }
    // Tried even if the JSON file failed, so one bad path does not cost the other output.
    if (!o.chartFile.empty()) {
        std::string error;
        if (!StatsChart::Write(o.chartFile, stats, o.seeds, error)) {
            std::fprintf(stderr, "levelcheck: %s\n", error.c_str());
            code = 2;
        }
        // Runs after a failed chart too, and only here, once all drawing is over.
        StatsChart::ReleaseFontCaches();
    }
    // Goes to stderr even with `quiet` set, so the levels behind exit code 1 are still named.
    for (const LevelStats& s : stats)
        if (!s.error.empty() || s.wins == 0)
            std::fprintf(stderr, "levelcheck: level %d %s\n", s.level,
                         s.error.empty() ? "was never won" : ("cannot be played: " + s.error).c_str());
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Looked for before parsing, so help is shown even when other arguments are invalid, and it
    // goes to stdout with exit code 0; a parse error prints the usage to stderr and returns 2.
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            std::fputs(CheckOptions::Usage(), stdout);
            return 0;
        }
    std::string error;
    std::optional<CheckOptions> o = CheckOptions::Parse(args, error);
    if (!o) {
        std::fprintf(stderr, "levelcheck: %s\n%s", error.c_str(), CheckOptions::Usage());
        return 2;
    }
    // Levels given for a worker are what selects worker mode. RunCheck has the pool start this
    // same program with such arguments, so both sides of the exchange live in this one binary.
    if (!o->workerLevels.empty()) return RunWorker(*o);
    return RunCheck(*o);
}
