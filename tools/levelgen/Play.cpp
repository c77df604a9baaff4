/*
 * Plays one level repeatedly through the scenario runner, each time in a new headless game seeded
 * with the run number and a data directory emptied first. A lambda supplies the aims and ends the
 * shooting at the shot limit. The exit code is 2 for an unknown policy, 1 when a run yields no
 * report and 0 otherwise, even if no run was won.
 */
#include "tools/levelgen/Play.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/core/Math.h"
#include "scenes/runner/HeadlessGame.h"
#include "scenes/runner/ScenarioRunner.h"

namespace fs = std::filesystem;

namespace levelgen {

int PlayLevel(const PlayRequest& request) {
    if (request.policy != "up" && request.policy != "spread") {
        std::fprintf(stderr, "levelgen: the policy must be up or spread\n");
        return 2;
    }
    int wins = 0, totalShots = 0, stars = 0;
    for (int run = 1; run <= request.runs; ++run) {
        const fs::path dir = fs::temp_directory_path() / ("levelgen-play-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        auto game = std::make_unique<HeadlessGame>(dir.string(), static_cast<uint64_t>(run), request.resourceDir);

        ScenarioOptions o;
        o.level = static_cast<uint16_t>(request.level);
        o.mapFile = request.mapFile;
        int shots = 0;
        // Depends on the run number alone, so run 3 fans its shots the same way in each call.
        uint32_t aimState = static_cast<uint32_t>(run) * 2654435761u;
        // Captures locals by reference, so it must not be called after this iteration ends.
        o.shotPolicy = [&]() -> std::optional<engine::Vec2> {
            if (++shots > request.maxShots) return std::nullopt;
            if (request.policy == "up") return engine::Vec2{0, 3};
            aimState = aimState * 1664525u + 1013904223u;
            // The upper 24 bits scale to [0, 1), so x falls in [-3, 3): a state of 0x80000000
            // gives 0.5 and x = 0.
            return engine::Vec2{-3.0f + 6.0f * static_cast<float>(aimState >> 8) / 16777216.0f, 3};
        };
        std::string error;
        auto report = ScenarioRunner::Run(o, error);
        // The game goes before its directory, which it was given at construction.
        game.reset();
        fs::remove_all(dir);
        if (!report) {
            std::fprintf(stderr, "levelgen: %s\n", error.c_str());
            return 1;
        }
        std::printf("run %2d: %-6s %-8s stars %d shots %3d balls left %3d punish %3d\n", run, report->result.c_str(),
                    report->loseReason.c_str(), report->stars, report->shots, report->ballsLeft, report->punishBalls);
        if (report->result == "Win") {
            ++wins;
            totalShots += report->shots;
            stars += report->stars;
        }
    }
    std::printf("level %d (%s): %d of %d won", request.level, request.policy.c_str(), wins, request.runs);
    // Both sums grow on wins alone, so they are divided by wins, and the test avoids a division by
    // zero.
    if (wins) std::printf(", %.1f shots and %.2f stars a win", totalShots / double(wins), stars / double(wins));
    std::printf("\n");
    return 0;
}

}  // namespace levelgen
