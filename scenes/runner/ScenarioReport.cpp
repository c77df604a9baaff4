/*
 * Turns a run's results into indented JSON text, with the keys in the order they are added, so
 * equal reports give equal text.
 */
#include "scenes/runner/ScenarioReport.h"

#include <cmath>

#include <nlohmann/json.hpp>

std::string ScenarioReport::ToJson() const {
    nlohmann::ordered_json j;
    j["result"] = result;
    j["loseReason"] = loseReason;
    j["stars"] = stars;
    j["score"] = score;
    j["ballsLeft"] = ballsLeft;
    j["ballCount"] = ballCount;
    j["shots"] = shots;
    j["frames"] = frames;
    j["punishBalls"] = punishBalls;
    // Rounds to two decimals: 12.3456 becomes 1235 after scaling, then 12.35.
    j["centerAngle"] = std::round(centerAngle * 100) / 100;
    j["awardItemID"] = awardItemID;
    j["awardItemCount"] = awardItemCount;
    nlohmann::ordered_json items = nlohmann::ordered_json::object();
    // JSON keys must be strings; the map still yields them in numeric order, 2 before 10.
    for (auto [id, count] : itemCounts) items[std::to_string(id)] = count;
    j["itemCounts"] = items;
    j["nextLevelOpen"] = nextLevelOpen;
    j["scene"] = scene;
    j["menuState"] = menuState;
    j["level"] = level;
    return j.dump(2) + "\n";
}
