#pragma once
#include <cstdint>
#include <map>

#include "engine/core/Component.h"
#include "game/data/LockData.h"

namespace game {

// Decides which star-count locks (level gates and item buttons) are open from the player's total
// stars, and fires "LockStateChanged" with the lock's row (a StaticData::LockData value) whenever a
// lock it already knew changes state. States are not stored; they follow the star total each time
// they are computed: 0.1 s after start, and whenever the result screen of a win asks.
class UnlockMgr : public engine::Behaviour {
public:
    static constexpr float kFirstUpdateDelay = 0.1f;
    static constexpr const char* kLockStateChanged = "LockStateChanged";

    static inline UnlockMgr* mInstance = nullptr;

    // Lock id -> open.
    std::map<uint16_t, bool> mUnlockStateDic;

    static void UpdateLockStates();
    // False without a manager and for a lock not computed yet.
    static bool IsUnlocked(uint16_t lockID);
    // The still-closed level lock with the smallest level in (startLevel_Exclude, endLevel_Include];
    // on equal levels the first in table order. Null when none qualifies. The row lives in the lock
    // table, which stays put for the rest of the run.
    static const StaticData::LockData* GetNextLevelLockData(int startLevel_Exclude, int endLevel_Include = 10000);
    // The first locked level: the nearest still-closed level lock above the highest passed level or,
    // with none ahead, the level after the next one to play; never below 2, so level 1 is always
    // open. The level map and the result screen both ask.
    static int FirstLockedLevel();
    // A level may be started when it is below the first locked level and is a passed level or the
    // next one to play.
    static bool IsLevelOpen(int level);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Compute();
};

}  // namespace game
