/*
 * Compares the player's stars with what each lock needs and remembers the result by lock ID;
 * questions about levels are answered from those states and the passed level. Until the first
 * Compute, every lock reads as locked.
 */
#include "game/tasks/UnlockMgr.h"

#include <algorithm>

#include "game/data/StaticDataMgr.h"
#include "game/flow/EventMgr.h"
#include "game/flow/GlobalData.h"

namespace game {

using StaticData::GlobalDefine;

void UnlockMgr::Awake() { mInstance = this; }

void UnlockMgr::Start() {
    // Late enough for the progress store to have loaded the player's stars.
    Invoke("UpdateLockStates", [this] { Compute(); }, kFirstUpdateDelay);
}

void UnlockMgr::OnDestroy() {
    if (mInstance == this) mInstance = nullptr;
}

void UnlockMgr::UpdateLockStates() {
    if (mInstance) mInstance->Compute();
}

void UnlockMgr::Compute() {
    const int stars = GlobalData::StarCount();
    for (const StaticData::LockData& lock : StaticData::StaticDataMgr::mInstance().mLockDataMap) {
        const bool open = stars >= lock.mNeedStarCount;
        auto [it, first] = mUnlockStateDic.try_emplace(lock.mID, open);
        // The first result for a lock is stored silently; only a later change fires the event. The
        // new state is stored before that, so listeners calling IsUnlocked see it.
        if (first || it->second == open) continue;
        it->second = open;
        EventMgr::FireEvent(kLockStateChanged, lock);
    }
}

bool UnlockMgr::IsUnlocked(uint16_t lockID) {
    if (!mInstance) return false;
    auto it = mInstance->mUnlockStateDic.find(lockID);
    return it != mInstance->mUnlockStateDic.end() && it->second;
}

const StaticData::LockData* UnlockMgr::GetNextLevelLockData(int startLevel_Exclude, int endLevel_Include) {
    const StaticData::LockData* best = nullptr;
    for (const StaticData::LockData& lock : StaticData::StaticDataMgr::mInstance().mLockDataMap) {
        if (lock.mLockType != GlobalDefine::ELockType::Level) continue;
        // With start 10 and end 20, locks on levels 11 to 20 count. The lowest level wins,
        // whatever the table order.
        if (lock.mLockParam1 <= startLevel_Exclude || lock.mLockParam1 > endLevel_Include) continue;
        if (IsUnlocked(lock.mID)) continue;
        if (!best || lock.mLockParam1 < best->mLockParam1) best = &lock;
    }
    return best;
}

int UnlockMgr::FirstLockedLevel() {
    const int passed = GlobalData::sCurPassedLevel;
    const StaticData::LockData* lock = GetNextLevelLockData(passed);
    // With 10 levels passed and the next lock at 15 the result is 15; with no lock found it is 12,
    // just past the next playable level. The minimum of 2 keeps level 1 open even if a lock names
    // it.
    return std::max(2, lock ? lock->mLockParam1 : passed + 2);
}

bool UnlockMgr::IsLevelOpen(int level) {
    // With 10 passed, level 11 is open if the next lock is at 15 but closed if it is at 11; level
    // 12 is closed either way.
    return level >= 1 && level <= GlobalData::sCurPassedLevel + 1 && level < FirstLockedLevel();
}

}  // namespace game
