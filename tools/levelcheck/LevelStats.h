#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenes/runner/ScenarioRunner.h"

namespace levelcheck {

// The tally of one level over its runs.
struct LevelStats {
    int level = 0;
    int runs = 0;
    int wins = 0;
    double winRate = 0;
    double meanStars = 0;  // a run that is not won counts 0 stars
    double meanShots = 0;
    double meanPunishments = 0;  // punishment balls thrown per run
    int fewestWinningShots = 0;  // the shortest win; 0 when the level was never won
    int hitWall = 0;
    int hitBomb = 0;
    int stuck = 0;  // no result within the frame or shot limit (or an unexplained loss)
    double seconds = 0;
    std::string error;  // why the level could not be played; empty when it was

    static LevelStats FromReports(int level, const std::vector<ScenarioReport>& reports);
    nlohmann::ordered_json ToJson() const;
};

// The means of a route's levels (ten levels a route, as on the level map): what the chart smooths
// the curve to and what the summary prints.
struct RouteStats {
    int route = 0;
    int levels = 0;
    double winRate = 0;
    double meanStars = 0;
    double meanShots = 0;

    static int RouteOf(int level);
    // One entry a route that any of `levels` belongs to, in route order.
    static std::vector<RouteStats> FromLevels(const std::vector<LevelStats>& levels);
};

// A worker's answer for one level: every run's report, or why the level could not be played.
struct WorkerAnswer {
    int level = 0;
    std::vector<ScenarioReport> reports;
    std::string error;
    int predictionsChecked = 0;
    int predictionsRight = 0;
    double seconds = 0;

    std::string ToJson() const;
    // Nothing (and `error` set) when the text is not a worker's answer.
    static std::optional<WorkerAnswer> Parse(const std::string& text, std::string& error);
};

}  // namespace levelcheck
