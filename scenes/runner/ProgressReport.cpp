/*
 * Assembles the progress JSON from three kinds of source: GlobalData for levels and stars, the
 * item and task managers, and the preference store for the streak and the wheel. A missing item
 * manager gives zero counts and a missing task manager an empty list, so the layout stays the
 * same. The progress store has to be open and GlobalData loaded before ToJson is called.
 */
#include "scenes/runner/ProgressReport.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/platform/Clock.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/flow/GlobalData.h"
#include "game/items/ItemMgr.h"
#include "game/tasks/AwardMgr.h"
#include "game/tasks/SoundGame.h"
#include "game/tasks/TaskMgr.h"

using engine::PlayerPrefs;
using game::GlobalData;
using game::ItemMgr;

namespace {

// Relies on ToString starting with a date of ten characters.
std::string DateOf(const engine::DateTime& t) { return t.ToString().substr(0, 10); }

// Every task as the game sees it at start: the time away already taken off a running timer.
nlohmann::ordered_json Tasks() {
    nlohmann::ordered_json tasks = nlohmann::ordered_json::array();
    game::TaskMgr* mgr = game::TaskMgr::mInstance;
    if (!mgr) return tasks;
    mgr->LoadAllTask();
    for (const auto& task : mgr->mTaskDic) {
        nlohmann::ordered_json t = {{"id", task->mTaskName}, {"state", game::ToString(task->mState)}};
        // Whole seconds; null for a task without a time limit.
        t["timeLeft"] = task->HasTimeLimit() ? nlohmann::ordered_json(std::lround(task->mLeftTime)) : nullptr;
        tasks.push_back(t);
    }
    return tasks;
}

nlohmann::ordered_json AwardStreak() {
    const game::AwardMgr::Streak streak = game::AwardMgr::ReadStreak();
    // Never collected: the stored date is the default.
    const bool collected = PlayerPrefs::HasKey(game::AwardMgr::kYearKey);
    return {{"day", streak.dayNumber}, {"lastDate", collected ? nlohmann::ordered_json(DateOf(streak.lastDate)) : nullptr}};
}

nlohmann::ordered_json Wheel() {
    using game::SoundGame;
    const int64_t last = PlayerPrefs::GetInt64(SoundGame::kLastAwardTimeKey, 0);
    // Zero stands for no stored time, so the wheel's own default date is used and not the one zero
    // would decode to.
    const engine::DateTime lastAward = last == 0 ? SoundGame::DefaultLastAwardTime() : engine::DateTime::FromBinary(last);
    // The day's limit is the size of the wheel's rotation table, so it follows any change to that
    // table.
    constexpr int perDay = static_cast<int>(std::tuple_size_v<decltype(SoundGame::mRotationMaxCount)>);
    // The count belongs to the day of the last award; another day starts from none.
    const int today = lastAward.SameDayAs(engine::Clock::Now())
                          ? std::clamp(PlayerPrefs::GetInt(SoundGame::kAwardCountKey, 0), 0, perDay)
                          : 0;
    // A negative stored number is reported as 0.
    return {{"rotations", std::max(0, PlayerPrefs::GetInt(SoundGame::kRotationKey, 0))}, {"awardsToday", today}};
}

}  // namespace

std::string ProgressReport::ToJson() {
    nlohmann::ordered_json j;
    j["passedLevel"] = GlobalData::sCurPassedLevel;
    j["totalStars"] = GlobalData::StarCount();
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (int level = 1; level <= GlobalData::sMaxLevelCnt; ++level) {
        const int stars = GlobalData::GetLevelStars(level), score = GlobalData::GetLevelScore(level);
        // Levels up to the highest passed are listed even with no stars. With 3 passed, level 2 at
        // zero is listed, level 5 with two stars too, but an untouched level 6 is not.
        if (level > GlobalData::sCurPassedLevel && stars == 0 && score == 0) continue;
        levels.push_back({{"level", level}, {"stars", stars}, {"score", score}});
    }
    j["levels"] = levels;
    nlohmann::ordered_json items = nlohmann::ordered_json::object();
    for (uint16_t id : {ItemMgr::SpinItemID, ItemMgr::LaserItemID})
        items[std::to_string(id)] = ItemMgr::mInstance ? ItemMgr::mInstance->GetItemCnt(id) : 0;
    j["itemCounts"] = items;
    j["tasks"] = Tasks();
    j["awardStreak"] = AwardStreak();
    j["wheel"] = Wheel();
    return j.dump(2) + "\n";
}
