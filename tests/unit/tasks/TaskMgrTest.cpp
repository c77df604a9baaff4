/*
 * Takes tasks through their states with events and timers. SetUp puts rows into the static data,
 * and a manager added to the root groups them by name into tasks shortly after it starts, so rows
 * and any seeded PlayerPrefs must be there first. Events move a task from NotTriggered through
 * CanAccept, Accepted and WaitingForAward to Finished, or to Failed. State and remaining time are
 * kept in PlayerPrefs under the task's name, which is how a task survives Restart, where one
 * manager is destroyed and another added.
 */
#include <string>
#include <vector>

#include "TasksFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/tasks/TaskMgr.h"

namespace {

using engine::PlayerPrefs;
using game::ETaskState;
using game::Task;
using game::TaskMgr;

// Every row is triggered by LevelFinish, so tasks differ in the trigger parameter. Award ids and
// counts pair up by index: the defaults give two of item 1 and one of item 2.
StaticData::TaskStepData Row(uint16_t id, const std::string& name, const std::string& trigger, int limit,
                             const std::string& finishEvent, const std::string& finishParam,
                             std::array<uint16_t, 2> items = {1, 2}, std::array<int32_t, 2> counts = {2, 1}) {
    StaticData::TaskStepData row;
    row.mID = id;
    row.mTaskName = name;
    row.mTriggerEventName = "LevelFinish";
    row.mTriggerEventParam = trigger;
    row.mPageName = "TextPage";
    row.mTimeLimit = limit;
    row.mFinishEventName = finishEvent;
    row.mFinishEventParam = finishParam;
    row.mProgressType = "level";
    row.mAwardItemID = items;
    row.mAwardItemCount = counts;
    return row;
}

class TaskMgrTest : public taskstest::TasksTest {
protected:
    void SetUp() override {
        TasksTest::SetUp();
        auto& rows = StaticData::StaticDataMgr::mInstance().mTaskStepDataMap;
        // The limit is in minutes, and 0 means none: 30 becomes 1800 s of remaining time, while a
        // task without a limit holds -1.
        rows.Add(Row(1, "Timed", "1", 30, "LevelFinish", "5"));
        // This row and the next share a name and so become two steps of one task. Their awards
        // differ, which shows which row the awards are taken from.
        rows.Add(Row(2, "Open", "3", 0, "InviteCodeChekedOk", "", {1, 0}, {3, 0}));
        rows.Add(Row(3, "Open", "3", 0, "InviteCodeChekedOk", ""));
        // The first award has an item but a count of 0, so only the four of item 1 can be paid.
        rows.Add(Row(4, "Odd", "6", 0, "LevelFinish", "10", {2, 1}, {0, 4}));
        game::EventMgr::AddEventHandler(Task::kTaskChanged, game::EventHandler::Make(static_cast<const void*>(this),
                                                            [this](const game::EventParam&) { ++mChanged; }));
    }
    // A manager on the root, as a new run starts it (it loads the tasks 0.1 s in).
    TaskMgr* StartMgr() {
        // The old manager is destroyed and a frame run before the new one is added, so the two
        // never work side by side.
        if (mMgr) engine::Object::Destroy(mMgr);
        Step();
        mMgr = mRoot->AddComponent<TaskMgr>();
        StepSeconds(0.2f);
        return mMgr;
    }
    // The game closed now and started again at `local`.
    TaskMgr* Restart(const engine::DateTime& local) {
        // The order matters: the old manager goes away under the old clock, then the time jumps,
        // and the new one loads at `local`. Clearing mMgr keeps StartMgr from destroying it twice.
        // PlayerPrefs and the root stay, as only the manager is replaced.
        engine::Object::Destroy(mMgr);
        Step();
        mMgr = nullptr;
        SetClock(local);
        return StartMgr();
    }
    static Task* Find(const std::string& name) { return TaskMgr::FindTask(name); }

    TaskMgr* mMgr = nullptr;
    int mChanged = 0;
};

TEST_F(TaskMgrTest, BuildsOneTaskPerNameFromItsFirstRow) {
    StartMgr();
    // Four rows but three names.
    ASSERT_EQ(mMgr->mTaskDic.size(), 3u);
    Task* open = Find("Open");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->mTaskSteps.size(), 2u);
    EXPECT_EQ(open->mLeftTime, -1);
    ASSERT_EQ(open->mTaskAwards.size(), 2u);
    EXPECT_EQ(open->mTaskAwards[0].mItemCount, 3) << "awards come from the first row";
    EXPECT_EQ(Find("Timed")->mLeftTime, 1800);
    EXPECT_TRUE(TaskMgr::CurAvailableTaskList().empty());
}

TEST_F(TaskMgrTest, TriggerAcceptFinishCollect) {
    StartMgr();
    int spins = mItems->GetItemCnt(1), lasers = mItems->GetItemCnt(2);
    engine::LogCapture log;
    TaskMgr::OnEvent("LevelFinish", "2");
    EXPECT_EQ(Find("Timed")->mState, ETaskState::NotTriggered) << "another parameter does nothing";
    TaskMgr::OnEvent("LevelFinish", "1");
    EXPECT_TRUE(log.Contains("<color=green>TaskMgr.OnEvent:</color>LevelFinish:1"));
    EXPECT_EQ(Find("Timed")->mState, ETaskState::Accepted) << "accepted by the refresh after the event";
    ASSERT_EQ(TaskMgr::CurAvailableTaskList().size(), 1u);
    EXPECT_GE(mChanged, 1);

    TaskMgr::OnEvent("LevelFinish", "5");
    EXPECT_EQ(Find("Timed")->mState, ETaskState::WaitingForAward);
    EXPECT_TRUE(log.Contains("TaskWaitForAward:Timed"));
    std::vector<game::TaskAward> paid;
    // The handler is registered under the address of `paid`, separate from the fixture's own
    // handler, and the event carries the list of awards.
    game::EventMgr::AddEventHandler(Task::kTaskAwardItem,
                                    game::EventHandler::Make(static_cast<const void*>(&paid), [&](const game::EventParam& p) {
                                        paid = std::any_cast<game::TaskAwardList>(p);
                                    }));
    EXPECT_TRUE(Find("Timed")->GetTaskAward());
    EXPECT_EQ(mItems->GetItemCnt(1), spins + 2);
    EXPECT_EQ(mItems->GetItemCnt(2), lasers + 1);
    EXPECT_EQ(paid.size(), 2u);
    EXPECT_EQ(Find("Timed")->mState, ETaskState::Finished);
    EXPECT_FALSE(Find("Timed")->GetTaskAward()) << "a second collection pays nothing";
    EXPECT_EQ(mItems->GetItemCnt(1), spins + 2);
    // States are stored as numbers: 4 is Finished, and the tests below find 1 for CanAccept and 5
    // for Failed.
    EXPECT_EQ(PlayerPrefs::GetInt("Task:mState:Timed"), 4);
    EXPECT_TRUE(TaskMgr::CurAvailableTaskList().empty());
}

TEST_F(TaskMgrTest, CollectionPaysOnlyRealAwards) {
    StartMgr();
    int spins = mItems->GetItemCnt(1), lasers = mItems->GetItemCnt(2);
    // Level 6 triggers the task and the refresh accepts it, so level 10 can finish it.
    TaskMgr::OnEvent("LevelFinish", "6");
    TaskMgr::OnEvent("LevelFinish", "10");
    ASSERT_TRUE(Find("Odd")->GetTaskAward());
    EXPECT_EQ(mItems->GetItemCnt(2), lasers) << "a count of 0 pays nothing";
    EXPECT_EQ(mItems->GetItemCnt(1), spins + 4);
}

TEST_F(TaskMgrTest, FinishBeforeAcceptFails) {
    StartMgr();
    Task* t = Find("Timed");
    // Given to the task directly, not through the manager, so no refresh follows and it stays at
    // CanAccept. The finish event then arrives too early and fails it.
    t->OnEvent("LevelFinish", "1");
    ASSERT_EQ(t->mState, ETaskState::CanAccept);
    t->OnEvent("LevelFinish", "5");
    EXPECT_EQ(t->mState, ETaskState::Failed);
}

TEST_F(TaskMgrTest, StoredCanAcceptIsListedAsAcceptedAfterRestart) {
    StartMgr();
    // Bypasses the manager again, so the state stored for the restart is CanAccept; the new
    // manager has to accept it while loading.
    Find("Open")->OnEvent("LevelFinish", "3");
    EXPECT_EQ(PlayerPrefs::GetInt("Task:mState:Open"), 1);
    Restart(taskstest::At(2026, 12, 17, 11, 0, 0));
    ASSERT_EQ(TaskMgr::CurAvailableTaskList().size(), 1u);
    EXPECT_EQ(Find("Open")->mState, ETaskState::Accepted);
}

// Accepted at 10:00 with 30 minutes, then the game runs five minutes and closes.
struct OfflineCase {
    const char* name;
    engine::DateTime reopen;
    double expectLeft;  // seconds, within a second
};

TEST_F(TaskMgrTest, TimerRunsWhileTheGameIsClosed) {
    // Five minutes of play leave 1800 - 300 = 1500 s at 10:05. By 10:20 another 900 s are gone,
    // leaving 600. By 10:40 it would be 2100 s, more than is left, so the task gets the short
    // grace instead of failing during the load. A clock set back takes nothing off.
    const OfflineCase cases[] = {
        {"back at 10:20", taskstest::At(2026, 12, 17, 10, 20, 0), 600},
        {"back at 10:40 (ran out)", taskstest::At(2026, 12, 17, 10, 40, 0), Task::kExpiredGrace},
        {"clock set back to 9:00", taskstest::At(2026, 12, 17, 9, 0, 0), 1500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (mMgr) engine::Object::Destroy(mMgr);
        Step();
        mMgr = nullptr;
        // Comes after the old manager is gone, so anything it stores on its way out is wiped as
        // well.
        PlayerPrefs::DeleteAll();
        SetClock(taskstest::At(2026, 12, 17, 10, 0, 0));
        StartMgr();
        TaskMgr::OnEvent("LevelFinish", "1");
        StepSeconds(300);
        Restart(c.reopen);
        EXPECT_NEAR(Find("Timed")->mLeftTime, c.expectLeft, 1.0);
        EXPECT_EQ(Find("Timed")->mState, ETaskState::Accepted);
    }
}

TEST_F(TaskMgrTest, ARunOutTaskFailsOneSecondAfterStartWithItsEvent) {
    StartMgr();
    TaskMgr::OnEvent("LevelFinish", "1");
    Restart(taskstest::At(2026, 12, 17, 11, 0, 0));
    // Reset after the restart, so that only the change caused by the failure is counted.
    mChanged = 0;
    engine::LogCapture log;
    StepSeconds(1.1f);
    EXPECT_EQ(Find("Timed")->mState, ETaskState::Failed);
    EXPECT_EQ(mChanged, 1);
    EXPECT_TRUE(log.Contains("TaskFailed:Timed"));
    EXPECT_EQ(PlayerPrefs::GetInt("Task:mState:Timed"), 5);
}

TEST_F(TaskMgrTest, TaskWithoutLimitNeverFailsByTime) {
    StartMgr();
    TaskMgr::OnEvent("LevelFinish", "3");
    // Months later the task is still accepted, because a remaining time of -1 is not counted down,
    // and its finish event still works.
    Restart(taskstest::At(2027, 6, 1, 10, 0, 0));
    StepSeconds(2);
    EXPECT_EQ(Find("Open")->mState, ETaskState::Accepted);
    TaskMgr::OnEvent("InviteCodeChekedOk", "");
    EXPECT_EQ(Find("Open")->mState, ETaskState::WaitingForAward);
}

TEST_F(TaskMgrTest, RunningTimerIsStampedPeriodicallyNotEveryFrame) {
    StartMgr();
    TaskMgr::OnEvent("LevelFinish", "1");
    StepSeconds(5);
    EXPECT_DOUBLE_EQ(PlayerPrefs::GetDouble("Task:mLeftTime:Timed"), 1800) << "no write while it only counts down";
    // 11 s in all, past one stamp interval. The stored time may lag behind the running timer by up
    // to that interval.
    StepSeconds(6);
    EXPECT_NEAR(PlayerPrefs::GetDouble("Task:mLeftTime:Timed"), 1800 - TaskMgr::kStampInterval, 1.5);
}

TEST_F(TaskMgrTest, DamagedStoredValuesAreReadSafely) {
    // 42 is no state and falls back to NotTriggered. Step 9 is beyond the single row of its task
    // and falls back to 0, so there is current step data to return.
    PlayerPrefs::SetInt("Task:mState:Open", 42);
    PlayerPrefs::SetInt("Task:mCurTaskStepIndex:Timed", 9);
    PlayerPrefs::SetInt("Task:mState:Timed", 2);
    PlayerPrefs::SetDouble("Task:mLeftTime:Timed", 0);
    StartMgr();
    EXPECT_EQ(Find("Open")->mState, ETaskState::NotTriggered);
    EXPECT_EQ(Find("Timed")->mCurTaskStepIndex, 0);
    ASSERT_NE(Find("Timed")->GetCurStepData(), nullptr);
    StepSeconds(1.1f);
    EXPECT_EQ(Find("Timed")->mState, ETaskState::Failed) << "a running timed task with no time left fails";
}

TEST_F(TaskMgrTest, PagingStaysWithinTheRows) {
    StartMgr();
    Task* t = Find("Open");
    EXPECT_FALSE(t->IsOnlyOneStep());
    // The task has rows 0 and 1. A move past either end returns null and leaves the index alone,
    // which is why it is still 1 after the second step forward.
    EXPECT_EQ(t->BackwardCurStep(), nullptr);
    EXPECT_NE(t->ForwardCurStep(), nullptr);
    EXPECT_FALSE(t->HasNextStep());
    EXPECT_EQ(t->ForwardCurStep(), nullptr);
    EXPECT_EQ(t->mCurTaskStepIndex, 1);
    EXPECT_TRUE(t->HasPreviousStep());
}

}  // namespace
