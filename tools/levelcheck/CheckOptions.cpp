/*
 * Turns command-line arguments into checked options, and options back into the arguments of a
 * worker run. Parse walks the list once, stops at the first bad argument with a message in error,
 * and tests rules between options only after the walk. Its numbers go through ToInt and its level
 * lists through ParseLevels. WorkerArgs writes what Parse reads, so an option that affects a run
 * must be handled in both, or workers fall back to its default.
 */
#include "CheckOptions.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace levelcheck {

namespace {

constexpr int kMaxLevel = 65535;  // level numbers are 16-bit
// Also the upper limit of --retries, which may be 0 while --seeds starts at 1.
constexpr int kMaxSeeds = 1000;
constexpr int kMaxJobs = 256;

// Accepts a decimal number only if it fills the whole text. "12x", " 12", "+12", an empty text and
// a value too large for 64 bits all give nullopt; "-5" is read, and callers reject it by range.
std::optional<int64_t> ToInt(std::string_view s) {
    int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

}  // namespace

// Leaves out --worker and --out, which Parse also accepts and WorkerArgs writes.
const char* CheckOptions::Usage() {
    return "usage: levelcheck --levels LIST [--seeds N] [--retries N] [--jobs N] [--json FILE]\n"
           "                  [--chart FILE.png] [--resources DIR] [--max-frames F] [--max-shots N]\n"
           "                  [--candidates N] [--trace] [--quiet] [--map-file PATH]\n"
           "  LIST: level numbers and ranges, e.g. 1-100 or 1,5,10-20\n"
           "  --map-file plays that map on the rules of the one level in LIST\n";
}

// The set sorts the levels and merges duplicates: "5,1-3,2" gives 1, 2, 3, 5. One bad part rejects
// the whole list.
std::optional<std::vector<int>> CheckOptions::ParseLevels(const std::string& text) {
    std::set<int> out;
    size_t pos = 0;
    // With <= an empty part after a trailing comma is still read and refused, so "1," fails, and
    // so does an empty text.
    while (pos <= text.size()) {
        const size_t comma = std::min(text.find(',', pos), text.size());
        const std::string_view part(text.data() + pos, comma - pos);
        const size_t dash = part.find('-');
        std::optional<int64_t> a, b;
        if (dash == std::string_view::npos) {
            a = b = ToInt(part);
        } else {
            // Splitting at the first dash makes negative numbers fail: "-5" has an empty left
            // side, and "3--5" gives b = -5, which is less than a.
            a = ToInt(part.substr(0, dash));
            b = ToInt(part.substr(dash + 1));
        }
        // The limits are tested before the loop fills the set, so a huge range is refused without
        // being expanded.
        if (!a || !b || *a < 1 || *b < *a || *b > kMaxLevel) return std::nullopt;
        for (int64_t l = *a; l <= *b; ++l) out.insert(static_cast<int>(l));
        pos = comma + 1;
    }
    if (out.empty()) return std::nullopt;
    return std::vector<int>(out.begin(), out.end());
}

std::optional<CheckOptions> CheckOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    CheckOptions o;
    // Reads the value after option i and leaves i on it, so the main loop's ++i goes on to the
    // next option. Both limits are inclusive, and out is written only on success.
    auto number = [&](size_t& i, int64_t lo, int64_t hi, int64_t& out) {
        if (i + 1 >= args.size()) {
            error = args[i] + " needs a value";
            return false;
        }
        auto v = ToInt(args[++i]);
        if (!v || *v < lo || *v > hi) {
            // i has already moved to the value, so the option's name is at i - 1.
            error = args[i - 1] + " takes a number from " + std::to_string(lo) + " to " + std::to_string(hi);
            return false;
        }
        out = *v;
        return true;
    };
    // Works like number for text. An empty value counts as missing, which is why WorkerArgs leaves
    // out an empty resource root or map file.
    auto text = [&](size_t& i, std::string& out) {
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = args[i] + " needs a value";
            return false;
        }
        out = args[++i];
        return true;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        int64_t v = 0;
        std::string s;
        if (a == "--levels") {
            if (!text(i, s)) return std::nullopt;
            auto levels = ParseLevels(s);
            if (!levels) {
                error = "--levels: not a list of levels: " + s;
                return std::nullopt;
            }
            o.levels = *levels;
        } else if (a == "--seeds") {
            if (!number(i, 1, kMaxSeeds, v)) return std::nullopt;
            o.seeds = static_cast<int>(v);
        } else if (a == "--retries") {
            if (!number(i, 0, kMaxSeeds, v)) return std::nullopt;
            o.retries = static_cast<int>(v);
        } else if (a == "--jobs") {
            if (!number(i, 1, kMaxJobs, v)) return std::nullopt;
            o.jobs = static_cast<int>(v);
        } else if (a == "--json") {
            if (!text(i, o.jsonFile)) return std::nullopt;
        } else if (a == "--chart") {
            if (!text(i, o.chartFile)) return std::nullopt;
        } else if (a == "--resources") {
            if (!text(i, s)) return std::nullopt;
            o.run.resourceRoot = s;
        } else if (a == "--max-frames") {
            // The upper limit works out to 5,184,000 frames.
            if (!number(i, 60, 60LL * 60 * 60 * 24, v)) return std::nullopt;
            o.run.maxFrames = v;
        } else if (a == "--max-shots") {
            if (!number(i, 1, 100000, v)) return std::nullopt;
            o.run.maxShots = static_cast<int>(v);
        } else if (a == "--candidates") {
            if (!number(i, 3, 2000, v)) return std::nullopt;
            o.run.planner.candidates = static_cast<int>(v);
        } else if (a == "--map-file") {
            if (!text(i, o.run.mapFile)) return std::nullopt;
        } else if (a == "--trace") {
            o.run.trace = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--worker") {
            if (!text(i, s)) return std::nullopt;
            auto levels = ParseLevels(s);
            if (!levels) {
                error = "--worker: not a list of levels: " + s;
                return std::nullopt;
            }
            o.workerLevels = *levels;
        } else if (a == "--out") {
            if (!text(i, o.outDir)) return std::nullopt;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    // A worker run returns here, so it needs no --levels and skips the one-level rule for
    // --map-file. It does need a folder for its results.
    if (!o.workerLevels.empty()) {
        if (o.outDir.empty()) {
            error = "--worker needs --out";
            return std::nullopt;
        }
        return o;
    }
    if (o.levels.empty()) {
        error = "--levels is required";
        return std::nullopt;
    }
    // The map is played on the rules of a level, so the list must name just one. "7" and "7-7"
    // pass, "7,8" does not.
    if (!o.run.mapFile.empty() && o.levels.size() != 1) {
        error = "--map-file takes exactly one level";
        return std::nullopt;
    }
    return o;
}

// levels and outDir must not be empty, since Parse refuses empty values for --worker and --out.
// Levels 3, 4 and 5 become "3,4,5". The job count, JSON file, chart file and quiet flag are not
// passed on.
std::vector<std::string> CheckOptions::WorkerArgs(const std::vector<int>& levels, const std::string& outDir) const {
    std::string list;
    for (int level : levels) {
        if (!list.empty()) list += ',';
        list += std::to_string(level);
    }
    // The numbers are written even when they equal the defaults, so a worker uses exactly the
    // values held here.
    std::vector<std::string> a{"--worker", list, "--out", outDir, "--seeds", std::to_string(seeds),
                               "--retries", std::to_string(retries),
                               "--max-frames", std::to_string(run.maxFrames), "--max-shots",
                               std::to_string(run.maxShots), "--candidates", std::to_string(run.planner.candidates)};
    if (!run.resourceRoot.empty()) {
        a.push_back("--resources");
        a.push_back(run.resourceRoot.string());
    }
    if (!run.mapFile.empty()) {
        a.push_back("--map-file");
        a.push_back(run.mapFile);
    }
    if (run.trace) a.push_back("--trace");
    return a;
}

}  // namespace levelcheck
