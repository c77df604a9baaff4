/*
 * Tests the level checker around its simulation: reading options, handing work to a worker,
 * reading the worker's answer, and turning run reports into level figures, route averages and a
 * chart. The tests share no state and run no game. They feed in small hand-made values whose
 * results can be worked out on paper, and most also feed in input that must be refused. Report
 * builds the run records for the statistics and worker answer tests.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "CheckOptions.h"
#include "LevelStats.h"
#include "StatsChart.h"

namespace lctest {
namespace {

using levelcheck::CheckOptions;
using levelcheck::LevelStats;
using levelcheck::RouteStats;
using levelcheck::WorkerAnswer;

TEST(CheckOptionsTest, LevelLists) {
    struct Case {
        const char* text;
        // A successful parse gives ascending levels without repeats: "10-12,3,11" names 11 twice
        // and yields 3, 10, 11, 12. One bad part refuses the whole text, as in "1,".
        std::vector<int> levels;  // empty: refused
    } cases[] = {
        {"1-5", {1, 2, 3, 4, 5}},
        {"7", {7}},
        {"10-12,3,11", {3, 10, 11, 12}},
        {"", {}},
        {"5-3", {}},
        {"0-2", {}},
        {"1,", {}},
        {"a-b", {}},
        {"1-70000", {}},
        {"-4", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto levels = CheckOptions::ParseLevels(c.text);
        if (c.levels.empty()) {
            EXPECT_FALSE(levels);
        } else {
            // Stops the test here on a refusal, because the next line dereferences the optional.
            ASSERT_TRUE(levels);
            EXPECT_EQ(*levels, c.levels);
        }
    }
}

TEST(CheckOptionsTest, CommandLine) {
    std::string error;
    auto o = CheckOptions::Parse(
        {"--levels", "1-3", "--seeds", "5", "--retries", "2", "--jobs", "2", "--json", "out.json"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->levels.size(), 3u);
    EXPECT_EQ(o->seeds, 5);
    EXPECT_EQ(o->jobs, 2);
    EXPECT_EQ(o->jsonFile, "out.json");

    // A worker gets the same settings back.
    auto w = CheckOptions::Parse(o->WorkerArgs({9, 2, 40}, "/tmp/w"), error);
    ASSERT_TRUE(w) << error;
    // The worker's levels are given to WorkerArgs separately from the parent's 1-3, and come back
    // sorted.
    EXPECT_EQ(w->workerLevels, (std::vector<int>{2, 9, 40}));
    EXPECT_EQ(w->seeds, 5);
    EXPECT_EQ(w->retries, 2);
    EXPECT_EQ(w->outDir, "/tmp/w");

    // In order: no arguments, no levels, zero seeds, an option without its value, an unknown
    // option, a worker level alone, and a number too large for an integer.
    for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{
             {}, {"--seeds", "2"}, {"--levels", "1", "--seeds", "0"}, {"--levels", "1", "--jobs"},
             {"--levels", "1", "--frobnicate"}, {"--worker", "3"}, {"--levels", "1", "--seeds", "99999999999999999999"}}) {
        // Cleared each time so that a message left by the previous case cannot satisfy the check
        // below.
        error.clear();
        EXPECT_FALSE(CheckOptions::Parse(bad, error));
        EXPECT_FALSE(error.empty());
    }
}

ScenarioReport Report(const char* result, const char* reason, int stars, int shots, int punish) {
    ScenarioReport r;
    r.result = result;
    r.loseReason = reason;
    r.stars = stars;
    r.shots = shots;
    r.punishBalls = punish;
    return r;
}

TEST(LevelStatsTest, RatesMeansAndLossesByReason) {
    const LevelStats s = LevelStats::FromReports(
        4, {Report("Win", "", 3, 10, 0), Report("Win", "", 1, 6, 2), Report("Lose", "HitWall", 1, 8, 4),
            Report("Lose", "HitBomb", 0, 2, 0), Report("NotYet", "", 1, 40, 8)});
    EXPECT_EQ(s.runs, 5);
    EXPECT_EQ(s.wins, 2);
    EXPECT_DOUBLE_EQ(s.winRate, 0.4);
    // Only the wins' 3 + 1 stars are added, but the sum is divided by all five runs. Shots and
    // punishment balls are summed over all runs, won or not: 10 + 6 + 8 + 2 + 40 = 66.
    EXPECT_DOUBLE_EQ(s.meanStars, 4.0 / 5) << "a run that is not won counts no stars";
    EXPECT_DOUBLE_EQ(s.meanShots, 66.0 / 5);
    EXPECT_DOUBLE_EQ(s.meanPunishments, 14.0 / 5);
    EXPECT_EQ(s.fewestWinningShots, 6) << "the shortest win, not the shortest run";
    EXPECT_EQ(s.hitWall, 1);
    EXPECT_EQ(s.hitBomb, 1);
    // The "NotYet" run, which has no lose reason, is the one counted as stuck.
    EXPECT_EQ(s.stuck, 1);
    const auto j = s.ToJson();
    EXPECT_EQ(j["losses"]["hitwall"], 1);
    EXPECT_EQ(j["winRate"], 0.4);
    EXPECT_FALSE(j.contains("error"));
}

// A route is ten levels: 10 closes the first, 11 opens the second, whatever order the levels come in.
TEST(RouteStatsTest, GroupsTenLevelsARouteAndAveragesThem) {
    auto level = [](int n, double win, double stars, double shots) {
        LevelStats s;
        s.level = n;
        s.winRate = win;
        s.meanStars = stars;
        s.meanShots = shots;
        return s;
    };
    const auto routes = RouteStats::FromLevels(
        {level(11, 0.5, 1, 20), level(1, 1, 3, 4), level(10, 0.5, 2, 8), level(30, 0.25, 0.5, 30)});
    ASSERT_EQ(routes.size(), 3u);
    EXPECT_EQ(routes[0].route, 1);
    // Counts the levels supplied, not the ten a route can hold, and the averages divide by it:
    // levels 1 and 10 give (1 + 0.5) / 2 = 0.75 wins and (4 + 8) / 2 = 6 shots.
    EXPECT_EQ(routes[0].levels, 2);
    EXPECT_DOUBLE_EQ(routes[0].winRate, 0.75);
    EXPECT_DOUBLE_EQ(routes[0].meanStars, 2.5);
    EXPECT_DOUBLE_EQ(routes[0].meanShots, 6);
    EXPECT_EQ(routes[1].route, 2);
    EXPECT_EQ(routes[1].levels, 1);
    EXPECT_EQ(routes[2].route, 3) << "level 30 closes the third route";
    EXPECT_DOUBLE_EQ(routes[2].meanShots, 30);
    EXPECT_TRUE(RouteStats::FromLevels({}).empty());
}

TEST(WorkerAnswerTest, RoundTripsAndRefusesBadText) {
    WorkerAnswer a;
    a.level = 9;
    a.reports = {Report("Win", "", 2, 7, 1)};
    std::string error;
    auto back = WorkerAnswer::Parse(a.ToJson(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->level, 9);
    ASSERT_EQ(back->reports.size(), 1u);
    EXPECT_EQ(back->reports[0].stars, 2);
    EXPECT_EQ(back->reports[0].punishBalls, 1);

    // Covers text that is not JSON as well as valid JSON of the wrong shape: an array at the top,
    // a level that is a string, missing runs, runs as an object, and a numeric result.
    for (const char* bad : {"", "{", "[]", R"({"level":"x","error":"","runs":[]})", R"({"level":1,"error":""})",
                            R"({"level":1,"error":"","runs":{}})", R"({"level":1,"error":"","runs":[{"result":1}]})"}) {
        SCOPED_TRACE(bad);
        error.clear();
        EXPECT_FALSE(WorkerAnswer::Parse(bad, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(StatsChartTest, WritesAPictureAndReportsAnUnwritablePath) {
    std::vector<LevelStats> levels;
    for (int l = 1; l <= 30; ++l) {
        LevelStats s;
        s.level = l;
        s.runs = 2;
        // Cycles through 1/3, 2/3, 1 and 0, so the chart gets both ends of the range; dividing by
        // 3.0 avoids integer division.
        s.winRate = (l % 4) / 3.0;
        s.meanStars = (l % 4);
        levels.push_back(s);
    }
    // The process id keeps test processes running at the same time from sharing one file.
    const auto path = std::filesystem::temp_directory_path() / ("lc-chart-" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(levelcheck::StatsChart::Write(path.string(), levels, 2, error)) << error;
    std::ifstream in(path, std::ios::binary);
    char magic[8] = {};
    in.read(magic, 8);
    // A PNG file starts with a non-text byte followed by these three letters, hence the offset of
    // 1. The zeroed buffer makes an empty file fail the comparison.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    std::filesystem::remove(path);

    EXPECT_FALSE(levelcheck::StatsChart::Write("/nonexistent-dir/x.png", levels, 2, error));
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos);
    levelcheck::StatsChart::ReleaseFontCaches();
}

}  // namespace
}  // namespace lctest
