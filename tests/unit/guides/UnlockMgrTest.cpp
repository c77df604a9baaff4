#include <any>
#include <optional>
#include <vector>

#include "GuidesFixture.h"
#include "engine/core/GameObject.h"
#include "game/flow/EventMgr.h"
#include "game/tasks/UnlockMgr.h"

namespace {

using game::UnlockMgr;
using StaticData::GlobalDefine;
using StaticData::LockData;

LockData Lock(uint16_t id, int needStars, GlobalDefine::ELockType type, int param1) {
    LockData row;
    row.mID = id;
    row.mNeedStarCount = needStars;
    row.mLockType = type;
    row.mLockParam1 = param1;
    return row;
}

class UnlockMgrTest : public guidestest::GuidesTest {
protected:
    void SetUp() override {
        GuidesTest::SetUp();
        game::EventMgr::AddEventHandler(UnlockMgr::kLockStateChanged,
                                        game::EventHandler::Make(static_cast<const void*>(this), [this](const game::EventParam& p) {
                                            const auto* row = std::any_cast<LockData>(&p);
                                            mEvents.push_back(row ? static_cast<int>(row->mID) : -1);
                                        }));
    }
    static void AddLock(const LockData& row) { StaticData::StaticDataMgr::mInstance().mLockDataMap.Add(row); }
    static void SetStars(int total) {
        game::GlobalData::sLevelStars.fill(0);
        for (int level = 0; total > 0; ++level, total -= 3) game::GlobalData::sLevelStars[level] = std::min(3, total);
    }
    static UnlockMgr* MakeMgr() { return engine::GameObject::Create("UnlockMgr")->AddComponent<UnlockMgr>(); }

    std::vector<int> mEvents;
};

TEST_F(UnlockMgrTest, LocksFollowTheStarTotalAndAnnounceEveryChange) {
    AddLock(Lock(1, 0, GlobalDefine::ELockType::Level, 5));
    AddLock(Lock(2, 1, GlobalDefine::ELockType::Item, 1));
    AddLock(Lock(3, 4, GlobalDefine::ELockType::Level, 20));
    EXPECT_FALSE(UnlockMgr::IsUnlocked(1)) << "no manager";

    MakeMgr();
    Step(3);
    EXPECT_FALSE(UnlockMgr::IsUnlocked(1)) << "not computed during the first 0.1 s";
    StepSeconds(0.1f);
    EXPECT_TRUE(UnlockMgr::IsUnlocked(1)) << "needs 0 stars";
    EXPECT_FALSE(UnlockMgr::IsUnlocked(2));
    EXPECT_FALSE(UnlockMgr::IsUnlocked(99)) << "unknown lock";
    EXPECT_TRUE(mEvents.empty()) << "the first computation only learns the states";

    SetStars(1);
    UnlockMgr::UpdateLockStates();
    EXPECT_TRUE(UnlockMgr::IsUnlocked(2));
    EXPECT_EQ(mEvents, std::vector<int>{2});

    UnlockMgr::UpdateLockStates();
    EXPECT_EQ(mEvents, std::vector<int>{2}) << "no change, no event";

    SetStars(5);
    UnlockMgr::UpdateLockStates();
    SetStars(0);
    UnlockMgr::UpdateLockStates();
    EXPECT_FALSE(UnlockMgr::IsUnlocked(2)) << "a falling total closes a lock again";
    EXPECT_FALSE(UnlockMgr::IsUnlocked(3));
    EXPECT_EQ(mEvents, (std::vector<int>{2, 3, 2, 3}));
}

TEST_F(UnlockMgrTest, NextLevelLockIsTheNearestClosedOneInTheRange) {
    // Table order matters on equal levels: 4 comes before 5.
    AddLock(Lock(1, 30, GlobalDefine::ELockType::Level, 20));
    AddLock(Lock(2, 99, GlobalDefine::ELockType::Item, 13));
    AddLock(Lock(4, 10, GlobalDefine::ELockType::Level, 15));
    AddLock(Lock(5, 50, GlobalDefine::ELockType::Level, 15));

    struct Case {
        int stars;
        int start, end;
        std::optional<int> lockID;
    };
    const Case cases[] = {
        {0, 12, 10000, 4},           // 15 before 20; the first of the two at 15; item locks never count
        {0, 12, 14, std::nullopt},   // none up to 14
        {0, 12, 15, 4},              // the end is included
        {0, 15, 10000, 1},           // the start is excluded
        {20, 12, 10000, 5},          // the first lock at 15 is open, the second is not
        {60, 12, 10000, std::nullopt},
    };
    for (const Case& c : cases) {
        SetStars(c.stars);
        UnlockMgr* mgr = MakeMgr();
        UnlockMgr::UpdateLockStates();
        const LockData* lock = UnlockMgr::GetNextLevelLockData(c.start, c.end);
        if (c.lockID)
            EXPECT_TRUE(lock && lock->mID == *c.lockID) << c.stars << " stars, (" << c.start << ", " << c.end << "]";
        else
            EXPECT_EQ(lock, nullptr) << c.stars << " stars, (" << c.start << ", " << c.end << "]";
        engine::Object::Destroy(mgr->gameObject());
        Step();
    }

    ASSERT_EQ(UnlockMgr::mInstance, nullptr);
    const LockData* lock = UnlockMgr::GetNextLevelLockData(12);
    EXPECT_TRUE(lock && lock->mID == 4) << "without a manager every lock counts as closed";
}

// One rule for the map's icons and the result screen's next-level button: a closed level lock above
// the highest passed level is the first locked level; without one the level after the next one to
// play is; and level 1 is always open.
TEST_F(UnlockMgrTest, FirstLockedLevelIsTheNearestClosedGateOrTheOneAfterTheNextLevel) {
    AddLock(Lock(1, 0, GlobalDefine::ELockType::Level, 1));  // needs no star: open from the start
    AddLock(Lock(2, 15, GlobalDefine::ELockType::Level, 11));
    AddLock(Lock(3, 33, GlobalDefine::ELockType::Level, 21));
    AddLock(Lock(4, 1, GlobalDefine::ELockType::Item, 2));
    struct Case {
        int passed, stars, firstLocked;
    };
    const Case cases[] = {
        {0, 0, 11},    // a fresh player: level 1 open, the gate at 11 closed
        {10, 14, 11},  // the whole first route passed, one star short of the gate
        {10, 15, 21},  // the gate open: the next one counts
        {25, 40, 27},  // no closed gate ahead: the level after the highest passed one is open
        {30, 90, 32},
    };
    UnlockMgr* mgr = MakeMgr();
    for (const Case& c : cases) {
        game::GlobalData::sCurPassedLevel = c.passed;
        SetStars(c.stars);
        UnlockMgr::UpdateLockStates();
        EXPECT_EQ(UnlockMgr::FirstLockedLevel(), c.firstLocked) << "passed " << c.passed << ", " << c.stars << " stars";
        EXPECT_TRUE(UnlockMgr::IsLevelOpen(c.passed + 1) == (c.passed + 1 < c.firstLocked));
    }
    engine::Object::Destroy(mgr->gameObject());
    Step();

    // A gate in front of level 1 that is still closed does not shut a fresh player out.
    StaticData::StaticDataMgr::mInstance().mLockDataMap.Clear();
    AddLock(Lock(5, 3, GlobalDefine::ELockType::Level, 1));
    game::GlobalData::sCurPassedLevel = 0;
    SetStars(0);
    EXPECT_EQ(UnlockMgr::FirstLockedLevel(), 2);
    EXPECT_TRUE(UnlockMgr::IsLevelOpen(1));
    EXPECT_FALSE(UnlockMgr::IsLevelOpen(2));
}

}  // namespace
