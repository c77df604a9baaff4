// Plays levels 1, 2, ... back to back (looping over the shipped levels), each on a freshly started
// engine in this one process, and prints the peak resident memory every so many levels. A leak or a
// value that outlives its run shows as memory that keeps growing or as a level that no longer plays.
#include <sys/resource.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "game/data/StaticDataMgr.h"
#include "scenes/runner/HeadlessGame.h"
#include "scenes/runner/ScenarioRunner.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: soak [--levels N] [--every K] [--seed S] [--shots N]\n"
    "  plays N levels (default 300; level numbers loop over the shipped levels), the engine restarted\n"
    "  for each, and prints the peak and current resident memory every K levels (default 50)\n";

// Accepts only a whole positive decimal number: "12x", "+5", "0" and the empty text are refused. A
// refused 0 or negative number has already been stored in out, so the caller must not go on with
// it.
bool ParseCount(std::string_view text, long& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && out > 0;
}

// Linux gives ru_maxrss in kilobytes. It is the highest value since the process started, so it can
// rise or stay level but not fall.
long PeakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long CurrentRssKb() {
    std::ifstream statm("/proc/self/statm");
    // The first two fields of statm are the total and the resident size in pages. With 4096-byte
    // pages, 2560 resident pages give 10240 KB; an unreadable file gives 0.
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
    long levels = 300, every = 50, seed = 1, shots = 40;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // Each of these options takes a value, so an unknown name and a missing value share one
        // error path.
        long* target = a == "--levels" ? &levels : a == "--every" ? &every : a == "--seed" ? &seed : a == "--shots" ? &shots : nullptr;
        if (!target || i + 1 >= argc || !ParseCount(argv[i + 1], *target)) {
            std::fprintf(stderr, "soak: bad argument '%s'\n%s", argv[i], kUsage);
            return 2;
        }
        ++i;
    }
    const char* env = std::getenv("ORBVORTEX_RESOURCES");
    // A variable that is set but empty counts as not set.
    const std::string resources = env && *env ? env : ORBVORTEX_DEFAULT_RESOURCE_DIR;
    std::string pattern = (fs::temp_directory_path() / "ov-soak-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so from here on pattern is the real folder name.
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "soak: no scratch folder\n");
        return 1;
    }
    engine::Log::SetConsoleEnabled(false);

    long shipped = 0, played = 0, stuck = 0, wins = 0;
    for (long n = 0; n < levels; ++n) {
        // A fresh player each time, so every level is open.
        fs::remove_all(pattern);
        // remove_all deletes the folder itself too, so it has to be made again.
        fs::create_directories(pattern);
        // Lives until the end of this pass, so the engine is gone before the next pass clears the
        // folder. The memory figures below are taken while it is still alive.
        HeadlessGame game(pattern, static_cast<uint64_t>(seed + n), resources);
        // The level table is read once, after the first game has been constructed. The highest mID
        // serves as the level count, which relies on ids running from 1 without gaps.
        if (shipped == 0) {
            for (const auto& level : StaticData::StaticDataMgr::mInstance().mLevelDataMap)
                shipped = std::max<long>(shipped, level.mID);
            if (shipped == 0) {
                std::fprintf(stderr, "soak: no levels in %s\n", resources.c_str());
                return 1;
            }
        }
        ScenarioOptions options;
        // With 60 shipped levels, n = 59 plays level 60 and n = 60 starts again at level 1.
        options.level = static_cast<uint16_t>(n % shipped + 1);
        long asked = 0;
        options.shotPolicy = [&]() -> std::optional<engine::Vec2> {
            if (++asked > shots) return std::nullopt;
            // Sweeps x in steps of 0.4: the first shot aims at -1.4, the ninth at 1.8 and the
            // tenth at -1.8.
            return engine::Vec2{-1.8f + static_cast<float>(asked % 10) * 0.4f, 3.0f};
        };
        std::string error;
        auto report = ScenarioRunner::Run(options, error);
        // A run that ends without a shot counts as stuck too; losing a level does not.
        if (!report || report->shots == 0) {
            ++stuck;
            std::fprintf(stderr, "soak: level %d did not play: %s\n", options.level,
                         report ? "no shot taken" : error.c_str());
        } else {
            ++played;
            if (report->result == "Win") ++wins;
        }
        if ((n + 1) % every == 0 || n + 1 == levels)
            std::printf("levels %ld: peak RSS %.1f MB, current %.1f MB, %ld played, %ld won\n", n + 1,
                        PeakRssKb() / 1024.0, CurrentRssKb() / 1024.0, played, wins);
        std::fflush(stdout);
    }
    fs::remove_all(pattern);
    // Only stuck levels affect the exit code; memory growth has to be read from the printed lines.
    return stuck == 0 ? 0 : 1;
}
