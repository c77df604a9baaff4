// Tasks through the level map's task button and menu, across runs of the game.
#include "DailyVisitFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/flow/GlobalData.h"
#include "game/tasks/SerialNumber.h"
#include "game/tasks/TaskAwardPanel.h"
#include "game/tasks/TaskMgr.h"

namespace menutest {
namespace {

using game::ETaskState;
using game::TaskMgr;

// Each test drives the menu by tapping named objects, then reads the result both from the screen,
// through Shown and Find, and from the task's own state, so a task that changes without its entry
// following it is caught too.
class MenuTasksTest : public DailyVisitTest {
protected:
    // The level map of a new run at `local`, with the day's award page and any task menu it
    // brought up put away.
    void OpenMapAt(const engine::DateTime& local) {
        OpenGameAt(local);
        OpenMapWithAwardPage();
        // Either page may be absent on a given run, so each is looked for before it is closed; the
        // wait for TaskMgr follows because FirstWin raises events that need the tasks loaded.
        if (TapTarget::Find("AwardPage/Panel/CloseBtn")) Tap("AwardPage/Panel/CloseBtn");
        if (TapTarget::Find("TaskMenu/Panel/CloseBtn")) Tap("TaskMenu/Panel/CloseBtn");
        ASSERT_TRUE(RunUntil([] { return TaskMgr::mInstance && TaskMgr::mInstance->IsLoaded(); }, 2));
        Frames(30);  // the menu's slide is over
    }
    // What the play state reports on a first win of `level`.
    static void FirstWin(int level) {
        game::GlobalData::sCurPassedLevel = level;
        TaskMgr::OnEvent("LevelFinish", std::to_string(level));
        Frames(2);
    }
    static game::Task* FindTask(const char* name) { return TaskMgr::FindTask(name); }
    // Gives the text of a Text component, "<shown>" for an object that has none, and "<hidden>"
    // when the lookup finds nothing, so one comparison covers both visibility and wording.
    static std::string Shown(const std::string& name) {
        engine::GameObject* go = TapTarget::Find(name);
        if (!go) return "<hidden>";
        auto* text = go->GetComponent<engine::Text>();
        return text ? text->text() : "<shown>";
    }
    static void OpenTaskMenu() {
        Tap("TaskButtonGroup/TaskBtn");
        Frames(30);
    }
};

TEST_F(MenuTasksTest, ATaskCountsDownAcrossAClosedGameCompletesAndPaysOnCollection) {
    OpenMapAt(At(2026, 12, 17, 10, 0));
    EXPECT_EQ(TapTarget::Find("TaskButtonGroup/TaskBtn"), nullptr) << "no task yet";
    FirstWin(1);
    ASSERT_NE(TapTarget::Find("TaskButtonGroup/TaskBtn"), nullptr) << "the first task is running";
    OpenTaskMenu();
    EXPECT_EQ(Shown("Items/0/Progress"), "1/5");
    // Just the minutes are compared, because the frames run since the trigger have already taken a
    // little off the full hour.
    EXPECT_EQ(Shown("Items/0/LeftTimeBg/LeftTime").substr(0, 3), "59:");
    Tap("TaskMenu/Panel/CloseBtn");

    // Forty minutes with the game closed.
    OpenMapAt(At(2026, 12, 17, 10, 40));
    // Fetched after the second OpenMapAt, which starts a new run of the game, so the state and
    // time checked here are the ones that were loaded again.
    game::Task* task = FindTask("Task_ReachLevel5");
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->mState, ETaskState::Accepted);
    // An hour less the forty closed minutes leaves 1200 seconds; the margin of 30 covers the
    // frames played before closing and after reopening.
    EXPECT_NEAR(task->mLeftTime, 20 * 60, 30);
    OpenTaskMenu();
    EXPECT_EQ(Shown("Items/0/LeftTimeBg/LeftTime").substr(0, 3), "19:");
    EXPECT_EQ(Shown("Items/0/TakeAwardBtn"), "<hidden>");

    // The menu stays open during this win, so the award button has to appear in an entry that is
    // already on screen.
    FirstWin(5);
    EXPECT_EQ(task->mState, ETaskState::WaitingForAward);
    // Read before the tap, so that the differences below are the award alone: two of item 1 and
    // one of item 2.
    const int spins = ItemCount(1), lasers = ItemCount(2);
    ASSERT_NE(TapTarget::Find("Items/0/TakeAwardBtn"), nullptr);
    Tap("Items/0/TakeAwardBtn");
    // State and items change with the tap on the award button; the dialogs dismissed afterwards
    // just report what was paid.
    EXPECT_EQ(task->mState, ETaskState::Finished);
    EXPECT_EQ(ItemCount(1), spins + 2);
    EXPECT_EQ(ItemCount(2), lasers + 1);
    // One dialog per paid item.
    for (const char* count : {"2", "1"}) {
        SCOPED_TRACE(count);
        ASSERT_NE(TapTarget::Find("TaskAwardPanel/Dialog"), nullptr);
        EXPECT_EQ(Shown("TaskAwardPanel/Dialog/Panel/Count"), count);
        Tap("TaskAwardPanel/Dialog/Panel/OkBtn");
    }
    EXPECT_EQ(TapTarget::Find("TaskAwardPanel/Dialog"), nullptr);
    EXPECT_EQ(TapTarget::Find("Items/0"), nullptr) << "the collected task left the list";

    // Paid once: the next run finds it finished.
    OpenMapAt(At(2026, 12, 17, 11, 0));
    EXPECT_EQ(FindTask("Task_ReachLevel5")->mState, ETaskState::Finished);
    EXPECT_EQ(ItemCount(1), spins + 2);
}

TEST_F(MenuTasksTest, ATaskFailsWhenItsTimeRunsOut) {
    struct Case {
        const char* how;
        // At 90 the hour is over before the game opens again. At 59 about a minute is left, and
        // the 70 given to RunUntil outlasts it.
        int closedMinutes;  // game closed after the trigger; then it runs until the deadline
    };
    const Case cases[] = {{"while the game was closed", 90}, {"while the game runs", 59}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Named after the case's minutes, so the task that failed in the first case is not found
        // by the second.
        mPlayerDir = mDir / std::to_string(c.closedMinutes);  // a fresh player
        OpenMapAt(At(2026, 12, 17, 10, 0));
        FirstWin(1);
        OpenMapAt(At(2026, 12, 17, 10, 0).AddSeconds(c.closedMinutes * 60.0));
        game::Task* task = FindTask("Task_ReachLevel5");
        ASSERT_NE(task, nullptr);
        ASSERT_TRUE(RunUntil([&] { return task->mState == ETaskState::Failed; }, 70)) << task->mLeftTime;
        Frames(2);
        EXPECT_TRUE(TaskMgr::CurAvailableTaskList().empty()) << "the menu no longer lists it";
        // The win that would have completed the task now comes after the failure and must not
        // bring it back.
        FirstWin(5);
        EXPECT_EQ(task->mState, ETaskState::Failed) << "too late to finish";
    }
}

TEST_F(MenuTasksTest, TheInviteCodePageRefusesTheOwnCodeAndTakesAFriendsOnce) {
    OpenMapAt(At(2026, 12, 17, 10, 0));
    FirstWin(3);
    OpenTaskMenu();
    Tap("Items/0/NextBtn");
    ASSERT_NE(TapTarget::Find("Items/0/InviteCodePage/CodeInput"), nullptr);
    auto* field = TapTarget::Find("Items/0/InviteCodePage/CodeInput")->GetComponent<engine::InputField>();
    ASSERT_NE(field, nullptr);
    // Enters a code as a player would: the tap puts the field in focus, the injected text arrives
    // in the following frame, and the button then submits it. The field is emptied first because a
    // refused code stays in it.
    auto type = [&](const std::string& code) {
        field->SetText("");
        Tap("Items/0/InviteCodePage/CodeInput");
        engine::Input::InjectText(code);
        Frames(1);
        Tap("Items/0/NextBtn");  // on the last page it is the OK button
    };
    game::Task* task = FindTask("Task_InviteFriend");
    ASSERT_NE(task, nullptr);

    type(game::GlobalData::sSerialNumber);
    // Shows that the typed text arrived whole, so the refusal comes from the code itself and not
    // from lost input.
    EXPECT_EQ(field->text(), game::GlobalData::sSerialNumber);
    EXPECT_NE(TapTarget::Find("Items/0/InviteCodePage/InvalidCodeTip"), nullptr) << "the player's own code";
    EXPECT_EQ(task->mState, ETaskState::Accepted);

    // A generated number could equal the player's own, which the page refuses, so it is drawn
    // again until the two differ.
    std::string friendCode = game::SerialNumber::Generate();
    while (friendCode == game::GlobalData::sSerialNumber) friendCode = game::SerialNumber::Generate();
    type(friendCode);
    EXPECT_EQ(task->mState, ETaskState::WaitingForAward);
    EXPECT_NE(TapTarget::Find("Items/0/TakeAwardBtn"), nullptr);
    // Raised directly instead of through the page, to show that a task already waiting for its
    // award stays in that state.
    TaskMgr::OnEvent("InviteCodeChekedOk", "");
    EXPECT_EQ(task->mState, ETaskState::WaitingForAward) << "a second code changes nothing";
}

TEST_F(MenuTasksTest, ALongTaskListScrollsUnderTheFinger) {
    OpenMapAt(At(2026, 12, 17, 10, 0));
    // Each of these levels starts one task, which gives the four entries that make the list longer
    // than its window.
    for (int level : {1, 3, 6, 11}) FirstWin(level);
    ASSERT_EQ(TaskMgr::CurAvailableTaskList().size(), 4u);
    OpenTaskMenu();
    engine::GameObject* items = TapTarget::Find("Viewport/ListSpace/Items");
    ASSERT_NE(items, nullptr);
    const engine::Vec2 view = ScreenPointOf("TaskMenu/Panel/Viewport");
    // Looks the entry up anew on every call. An entry that can't be found gives -1, which also
    // passes the "below the window" check; the later check therefore asserts first that the entry
    // is there.
    auto lastEntryY = [] {
        engine::GameObject* last = TapTarget::Find("Items/3");
        return last ? TapTarget::ScreenCentre(last)->y : -1.0f;
    };
    const float restY = items->transform()->localPosition().y;
    EXPECT_LT(lastEntryY(), view.y - 300) << "below the window";

    // A slow push up shows the last entry; the list stops at its end and no button was pressed.
    const game::Task* first = TaskMgr::CurAvailableTaskList()[0];
    // Each drag covers 500 pixels, so two of them pull further than the list can travel, and the
    // two seconds afterwards give it time to spring back.
    Drag({view.x, view.y - 250}, {view.x, view.y + 250}, 40);
    Drag({view.x, view.y - 250}, {view.x, view.y + 250}, 40);
    Seconds(2);
    ASSERT_NE(TapTarget::Find("Items/3"), nullptr);
    EXPECT_GT(lastEntryY(), view.y - 320) << "inside the window";
    const float endY = items->transform()->localPosition().y;
    // Four entries of 280 make 1120; less 600 that is 520, and divided by 100 it is 5.2 units of
    // travel.
    EXPECT_NEAR(endY - restY, (4 * 280 - 600) / 100.0f, 0.05f) << "sprung back to the end of the range";
    // The drags began on top of the entries, so an unchanged task and no award dialog show that
    // they were not taken for taps.
    EXPECT_EQ(first->mState, ETaskState::Accepted);
    EXPECT_EQ(TapTarget::Find("TaskAwardPanel/Dialog"), nullptr);

    // Opened again, the rebuilt list starts at its top.
    Tap("TaskMenu/Panel/CloseBtn");
    Frames(30);
    OpenTaskMenu();
    // The same holder object is measured before and after, as reopening rebuilds the entries under
    // it.
    EXPECT_NEAR(items->transform()->localPosition().y, restY, 1e-3f);
}

}  // namespace
}  // namespace menutest
