#include "scenes/runner/ProgressReport.h"

#include <nlohmann/json.hpp>

#include "game/flow/GlobalData.h"
#include "game/items/ItemMgr.h"

using game::GlobalData;
using game::ItemMgr;

std::string ProgressReport::ToJson() {
    nlohmann::ordered_json j;
    j["passedLevel"] = GlobalData::sCurPassedLevel;
    j["totalStars"] = GlobalData::StarCount();
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (int level = 1; level <= GlobalData::sMaxLevelCnt; ++level) {
        const int stars = GlobalData::GetLevelStars(level), score = GlobalData::GetLevelScore(level);
        if (level > GlobalData::sCurPassedLevel && stars == 0 && score == 0) continue;
        levels.push_back({{"level", level}, {"stars", stars}, {"score", score}});
    }
    j["levels"] = levels;
    nlohmann::ordered_json items = nlohmann::ordered_json::object();
    for (uint16_t id : {ItemMgr::SpinItemID, ItemMgr::LaserItemID})
        items[std::to_string(id)] = ItemMgr::mInstance ? ItemMgr::mInstance->GetItemCnt(id) : 0;
    j["itemCounts"] = items;
    return j.dump(2) + "\n";
}
