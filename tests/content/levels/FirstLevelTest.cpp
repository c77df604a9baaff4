#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "scenes/runner/HeadlessGame.h"
#include "scenes/runner/ScenarioRunner.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// One headless play of level 1 in the real game scene by a new player who only shoots straight up.
std::optional<ScenarioReport> PlayStraightUp(uint64_t seed, std::string& error) {
    const fs::path dir = fs::temp_directory_path() / ("ov-first-level-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto game = std::make_unique<HeadlessGame>(dir.string(), seed, OV_RESOURCE_DIR);
    ScenarioOptions o;
    o.level = 1;
    int shots = 0;
    o.shotPolicy = [&]() -> std::optional<Vec2> {
        if (++shots > 40) return std::nullopt;
        return Vec2{0, 3};
    };
    auto report = ScenarioRunner::Run(o, error);
    game.reset();
    fs::remove_all(dir);
    return report;
}

}  // namespace

// The first level is won by shooting straight up again and again: the bottom of the cluster meets a
// group of every colour, so whatever the queue deals bursts. Every play must win, and quickly.
TEST(FirstLevel, IsWonByShootingStraightUp) {
    constexpr int kPlays = 20;
    int wins = 0, shotsInWins = 0;
    for (int seed = 1; seed <= kPlays; ++seed) {
        std::string error;
        auto report = PlayStraightUp(static_cast<uint64_t>(seed), error);
        ASSERT_TRUE(report) << error;
        if (report->result == "Win") {
            ++wins;
            shotsInWins += report->shots;
        }
        EXPECT_EQ(report->result, "Win") << "seed " << seed << "\n" << report->ToJson();
    }
    EXPECT_EQ(wins, kPlays);
    ASSERT_GT(wins, 0);
    EXPECT_LE(shotsInWins / wins, 8) << "wins take a handful of shots";
}
