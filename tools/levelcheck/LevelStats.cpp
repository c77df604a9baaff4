/*
 * Condenses scenario reports into figures for a level, averages levels into routes, and writes a
 * worker's answer as JSON text and reads it back. FromReports yields one LevelStats from a level's
 * reports, and FromLevels groups such results by route. ToJson and Parse of WorkerAnswer must
 * agree on the key names, because Parse rejects a text in which a required key is missing.
 */
#include "LevelStats.h"

#include <map>

#include "game/levelmap/LevelIcon.h"

namespace levelcheck {

// Each run lands in one of wins, hitWall, hitBomb and stuck, so these four add up to runs. Means
// divide by all runs: three wins with 3, 2 and 1 stars in four runs give a winRate of 0.75 and
// meanStars of 1.5. Without reports the means stay 0; seconds and error are left to the caller.
LevelStats LevelStats::FromReports(int level, const std::vector<ScenarioReport>& reports) {
    LevelStats s;
    s.level = level;
    s.runs = static_cast<int>(reports.size());
    double stars = 0, shots = 0, punish = 0;
    for (const ScenarioReport& r : reports) {
        shots += r.shots;
        punish += r.punishBalls;
        if (r.result == "Win") {
            ++s.wins;
            stars += r.stars;
            // 0 stands for no win yet, so the first win is taken whatever its length.
            if (s.fewestWinningShots == 0 || r.shots < s.fewestWinningShots) s.fewestWinningShots = r.shots;
        } else if (r.result == "Lose" && r.loseReason == "HitWall") {
            ++s.hitWall;
        } else if (r.result == "Lose" && r.loseReason == "HitBomb") {
            ++s.hitBomb;
        } else {
            ++s.stuck;
        }
    }
    if (s.runs > 0) {
        s.winRate = static_cast<double>(s.wins) / s.runs;
        s.meanStars = stars / s.runs;
        s.meanShots = shots / s.runs;
        s.meanPunishments = punish / s.runs;
    }
    return s;
}

nlohmann::ordered_json LevelStats::ToJson() const {
    nlohmann::ordered_json j;
    j["level"] = level;
    j["runs"] = runs;
    j["winRate"] = winRate;
    j["meanStars"] = meanStars;
    j["meanShots"] = meanShots;
    j["meanPunishments"] = meanPunishments;
    j["fewestWinningShots"] = fewestWinningShots;
    j["losses"] = {{"hitwall", hitWall}, {"hitbomb", hitBomb}, {"stuck", stuck}};
    j["seconds"] = seconds;
    if (!error.empty()) j["error"] = error;
    return j;
}

// Levels count from 1, hence the shift before dividing: with ten levels a route, level 10 gives 9
// / 10 + 1 = 1 and level 11 gives 10 / 10 + 1 = 2.
int RouteStats::RouteOf(int level) { return (level - 1) / game::LevelIcon::kLevelsPerRoute + 1; }

std::vector<RouteStats> RouteStats::FromLevels(const std::vector<LevelStats>& levels) {
    std::map<int, RouteStats> byRoute;
    for (const LevelStats& l : levels) {
        RouteStats& r = byRoute[RouteOf(l.level)];
        r.route = RouteOf(l.level);
        ++r.levels;
        r.winRate += l.winRate;
        r.meanStars += l.meanStars;
        r.meanShots += l.meanShots;
    }
    std::vector<RouteStats> out;
    // Until here the mean fields hold sums. An entry exists only if a level created it, so levels
    // is at least 1, and each level weighs the same however many runs it had.
    for (auto& [route, r] : byRoute) {
        r.winRate /= r.levels;
        r.meanStars /= r.levels;
        r.meanShots /= r.levels;
        out.push_back(r);
    }
    return out;
}

std::string WorkerAnswer::ToJson() const {
    nlohmann::ordered_json j;
    j["level"] = level;
    j["error"] = error;
    j["predictionsChecked"] = predictionsChecked;
    j["predictionsRight"] = predictionsRight;
    j["seconds"] = seconds;
    // Starts as an array so that an answer without reports writes [] and not null, which Parse
    // would refuse.
    nlohmann::ordered_json runs = nlohmann::ordered_json::array();
    for (const ScenarioReport& r : reports) runs.push_back(nlohmann::ordered_json::parse(r.ToJson()));
    j["runs"] = std::move(runs);
    return j.dump() + "\n";
}

// The syntax check works without exceptions, but at() and get() throw on a missing key or a wrong
// type, and the catch turns that into `error`. One bad report therefore rejects the whole answer.
std::optional<WorkerAnswer> WorkerAnswer::Parse(const std::string& text, std::string& error) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) {
        error = "the answer is not a JSON object";
        return std::nullopt;
    }
    try {
        WorkerAnswer a;
        a.level = j.at("level").get<int>();
        a.error = j.at("error").get<std::string>();
        a.predictionsChecked = j.value("predictionsChecked", 0);
        a.predictionsRight = j.value("predictionsRight", 0);
        a.seconds = j.value("seconds", 0.0);
        const nlohmann::json& runs = j.at("runs");
        if (!runs.is_array()) throw std::runtime_error("runs is not a list");
        for (const nlohmann::json& r : runs) {
            ScenarioReport rep;
            rep.result = r.at("result").get<std::string>();
            rep.loseReason = r.at("loseReason").get<std::string>();
            rep.stars = r.at("stars").get<int>();
            rep.score = r.at("score").get<int>();
            rep.ballsLeft = r.at("ballsLeft").get<int>();
            rep.ballCount = r.at("ballCount").get<int>();
            rep.shots = r.at("shots").get<int>();
            rep.frames = r.at("frames").get<int64_t>();
            rep.punishBalls = r.at("punishBalls").get<int>();
            a.reports.push_back(std::move(rep));
        }
        return a;
    } catch (const std::exception& e) {
        error = std::string("bad answer: ") + e.what();
        return std::nullopt;
    }
}

}  // namespace levelcheck
