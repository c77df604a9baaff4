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

}  // namespace
