/*
 * Holds the player's progress in class-wide fields and carries it to and from PlayerPrefs. Start
 * loads the stored values and the static tables, applies a one-time compensation and saves; later
 * saves follow scene changes and the object's destruction. Level results are stored as personal
 * bests, because the setters ignore anything lower.
 */
#include "game/flow/GlobalData.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/data/StaticDataMgr.h"
#include "game/tasks/SerialNumber.h"
#include "game/ui/NoticeBoard.h"

namespace game {

using engine::PlayerPrefs;

namespace {
// Ids run from 1 to 300 and are stored at index id - 1. For 0 or 301 the getters return 0 and the
// setters do nothing.
bool InRange(int levelId) { return levelId > 0 && levelId <= GlobalData::sMaxLevelCnt; }
}  // namespace

int GlobalData::GetLevelStars(int levelId) { return InRange(levelId) ? sLevelStars[levelId - 1] : 0; }

void GlobalData::SetLevelStars(int levelId, int stars) {
    // A replay that earns 2 stars leaves an earlier 3 in place.
    if (InRange(levelId)) sLevelStars[levelId - 1] = std::max(stars, sLevelStars[levelId - 1]);
}

int GlobalData::GetLevelScore(int levelId) { return InRange(levelId) ? sLevelScore[levelId - 1] : 0; }

void GlobalData::SetLevelScore(int levelId, int score) {
    if (InRange(levelId)) sLevelScore[levelId - 1] = std::max(score, sLevelScore[levelId - 1]);
}

// For 3 stars, 2 perfect, 1 great and 4 good the score is 300 + 30 + 10 + 20 = 360.
int GlobalData::CalculateLevelScore(int starCnt, int perfectCnt, int greatCnt, int goodCnt) {
    return starCnt * 100 + perfectCnt * 15 + greatCnt * 10 + goodCnt * 5;
}

bool GlobalData::UpdateLevelScore(int levelId, int starCnt, int perfectCnt, int greatCnt, int goodCnt) {
    int s = CalculateLevelScore(starCnt, perfectCnt, greatCnt, goodCnt);
    // A tie is not an improvement: a second 360 returns false and leaves the stored score alone.
    if (GetLevelScore(levelId) >= s) return false;
    SetLevelScore(levelId, s);
    return true;
}

int GlobalData::StarCount() {
    int n = 0;
    for (int s : sLevelStars) n += s;
    return n;
}

int GlobalData::TotalScore() {
    int n = 0;
    for (int s : sLevelScore) n += s;
    return n;
}

// Changes memory only. Clearing sIsLoaded also keeps OnDestroy from writing these defaults over
// the stored progress.
void GlobalData::ResetToDefaults() {
    sCurLevel = 1;
    sCurPassedLevel = 0;
    sSerialNumber.clear();
    sLevelStars.fill(0);
    sLevelScore.fill(0);
    sIsLoaded = false;
}

void GlobalData::Load() {
    sCurLevel = static_cast<uint16_t>(PlayerPrefs::GetInt("CurLevel", 1));
    sCurPassedLevel = PlayerPrefs::GetInt("CurPassedLevel", 0);
    for (int n = 1; n <= sMaxLevelCnt; ++n) {
        int stars = PlayerPrefs::GetInt("StarCnt_" + std::to_string(n), 0);
        int score = PlayerPrefs::GetInt("LevelScore_" + std::to_string(n), 0);
        // Two stars without a score become 200, the value CalculateLevelScore gives for two stars
        // and no compliments.
        if (stars > 0 && score == 0) score = stars * 100;  // kept from before scores were stored
        sLevelStars[n - 1] = stars;
        sLevelScore[n - 1] = score;
    }
    // The generated number is a fallback for when none is stored. Start's closing Save then writes
    // it, so later runs read the same one.
    sSerialNumber = PlayerPrefs::GetString("SerialNumber", SerialNumber::Generate());
    sIsLoaded = true;
    ReportStore();
}

// Posts at most one notice. The tests go from no usable store down to a repaired or emptied one,
// so the first match is the one the player hears about.
void GlobalData::ReportStore() {
    const PlayerPrefs::Status store = PlayerPrefs::GetStatus();
    if (!store.onDisk)
        NoticeBoard::Post("Progress cannot be saved (" + store.problem + "). It is kept only until the game closes.");
    else if (store.readOnly)
        NoticeBoard::Post("Saved progress could not be opened (" + store.problem +
                          "). It is left as it was, and nothing is saved this time.");
    else if (store.rebuilt)
        NoticeBoard::Post("Saved progress was damaged and has been restored (" + store.problem + ").");
    else if (store.startedEmpty)
        NoticeBoard::Post("Saved progress was damaged and could not be restored (" + store.problem + ").");
}

// Puts 603 values into the store, two for each of the 300 levels plus three single ones, and then
// flushes them once.
void GlobalData::WriteProgress() {
    PlayerPrefs::SetInt("CurLevel", sCurLevel);
    PlayerPrefs::SetInt("CurPassedLevel", sCurPassedLevel);
    for (int n = 1; n <= sMaxLevelCnt; ++n) {
        PlayerPrefs::SetInt("StarCnt_" + std::to_string(n), sLevelStars[n - 1]);
        PlayerPrefs::SetInt("LevelScore_" + std::to_string(n), sLevelScore[n - 1]);
    }
    PlayerPrefs::SetString("SerialNumber", sSerialNumber);
    if (!PlayerPrefs::Save()) {
        // A store that never worked has said so already.
        const PlayerPrefs::Status store = PlayerPrefs::GetStatus();
        if (store.onDisk && !store.readOnly) NoticeBoard::Post("Progress could not be saved; it is kept until the game closes.");
    }
    engine::Log::Info("Game Data saved");
}

void GlobalData::Save() {
    // Without a live instance the call does nothing.
    if (mInstance) mInstance->WriteProgress();
}

void GlobalData::Awake() { mInstance = this; }

// Raises every level from 61 to the last one passed to at least level 61's score and 3 stars. With
// 63 levels passed and 250 points on level 61, levels 61 to 63 end with 250 or more. The flag is
// set even when nothing was granted, so a player at level 60 or below does not receive this later.
void GlobalData::ApplyCompensation() {
    if (!PlayerPrefs::GetBool("Level60_Compensation", false) && sCurPassedLevel > 60) {
        int s61 = GetLevelScore(61);
        for (int level = 61; level <= sCurPassedLevel; ++level) {
            SetLevelScore(level, s61);
            SetLevelStars(level, 3);
        }
    }
    PlayerPrefs::SetBool("Level60_Compensation", true);
}

// The order matters: the compensation reads the loaded progress, and the save after it stores both
// the result and the flag.
void GlobalData::Start() {
    Load();
    StaticData::StaticDataMgr::mInstance().LoadData();
    mSceneListener = engine::SceneManager::AddActiveSceneChangedListener(
        [this](const std::string& from, const std::string& to) { OnSceneChanged(from, to); });
    ApplyCompensation();
    Save();
}

void GlobalData::OnSceneChanged(const std::string& from, const std::string& /*to*/) {
    if (from != "Start") Save();
}

void GlobalData::OnDestroy() {
    // The listener's lambda holds this object, so it must be removed before the object goes.
    engine::SceneManager::RemoveListener(mSceneListener);
    // If Load never ran, the fields still hold defaults, and writing them would wipe the stored
    // progress.
    if (sIsLoaded) WriteProgress();
    if (mInstance == this) mInstance = nullptr;
}

void GlobalConfig::Awake() {
    // A later copy destroys its whole game object and never takes over mInstance, so its own
    // OnDestroy leaves the first one registered.
    if (mInstance && mInstance != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    mInstance = this;
}

void GlobalConfig::OnDestroy() {
    if (mInstance == this) mInstance = nullptr;
}

}  // namespace game
