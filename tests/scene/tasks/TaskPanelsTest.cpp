/*
 * Plays the task menu through its button handlers and game events, and checks what the player
 * would see. Finishing levels through TaskMgr creates or completes tasks, the button group turns
 * them into entries, and the entries lead on to pages, the invite code and the award dialogs. A
 * test calls Build before it touches mGroup, and steps frames after an action whose effect appears
 * later. The menu, the tasks and the dialogs also share static state, such as the button lock in
 * SpriteButton, which the base fixture resets.
 */
#include <string>

#include "TaskPanelsFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/tasks/AwardMgr.h"
#include "game/tasks/SerialNumber.h"
#include "game/tasks/SoundGame.h"
#include "game/tasks/TaskAnimation.h"
#include "game/tasks/TaskAwardPanel.h"
#include "game/tasks/TaskButtonGroup.h"
#include "game/tasks/TaskInfoPanel.h"
#include "game/tasks/TaskInputInviteCode.h"
#include "scenes/menu/TaskCanvasBuilder.h"

namespace {

using game::ETaskState;
using game::TaskButtonGroup;
using game::TaskInfoPanel;
using game::TaskMgr;
using scenes::TaskCanvasBuilder;

class TaskMenuTest : public taskpanels::TaskPanelsTest {
protected:
    TaskButtonGroup* Build() {
        mGroup = TaskCanvasBuilder::BuildTaskButtonGroup(mCanvas, {250, -380});
        Step();
        return mGroup;
    }
    // Reads the live children on each call and needs Build first. Pointers taken from it shouldn't
    // be kept across a rebuild of the menu, which replaces the entries.
    std::vector<TaskInfoPanel*> Entries() const {
        return mGroup->m_ItemRootTrans->gameObject()->GetComponentsInChildren<TaskInfoPanel>();
    }
    // Returns null when the task has no entry, so callers assert on the result before using it.
    TaskInfoPanel* EntryOf(const std::string& task) const {
        for (TaskInfoPanel* e : Entries())
            if (e->mSingleTask == task) return e;
        return nullptr;
    }
    // Looks at the whole parent chain, so a button that is active itself but sits under a hidden
    // parent counts as not shown. Null counts as not shown too.
    static bool Shown(engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

    TaskButtonGroup* mGroup = nullptr;
};

// The button appears with the first task, and the popup event does nothing visible while the list
// is empty.
TEST_F(TaskMenuTest, ButtonFollowsTheTasksAndTheMenuIsRebuiltClean) {
    Build();
    EXPECT_FALSE(mGroup->m_TaskButtonRootObj->activeSelf()) << "no task yet";
    game::EventMgr::FireEvent("PopupTaskMenu", std::string());
    Step();
    EXPECT_FALSE(mGroup->m_MenuUpAnimation->gameObject()->activeSelf()) << "no empty menu pops up";
    TaskMgr::OnEvent("LevelFinish", "1");
    EXPECT_TRUE(mGroup->m_TaskButtonRootObj->activeSelf());
    TaskMgr::OnEvent("LevelFinish", "3");
    game::EventMgr::FireEvent("PopupTaskMenu", std::string());
    Step();
    EXPECT_TRUE(mGroup->m_MenuUpAnimation->gameObject()->activeSelf());
    EXPECT_EQ(Entries().size(), 2u);
    // The popup has already built two entries. If each rebuild kept the old ones, three more would
    // leave 2 + 3 * 2 = 8 instead of 2.
    for (int i = 0; i < 3; ++i) mGroup->OnTaskBtn();
    Step();
    EXPECT_EQ(mGroup->EntryCount(), 2) << "earlier entries are gone, not lying under the new ones";
    mGroup->OnCloseBtn();
    StepSeconds(0.5f);
    EXPECT_FALSE(mGroup->m_MenuUpAnimation->gameObject()->activeSelf());
}

TEST_F(TaskMenuTest, RunningTaskShowsItsTimeAndProgress) {
    // Set before the task starts; it is the 1 in "1/5".
    game::GlobalData::sCurPassedLevel = 1;
    Build();
    TaskMgr::OnEvent("LevelFinish", "1");
    mGroup->OnTaskBtn();
    Step();
    TaskInfoPanel* entry = EntryOf("Task_ReachLevel5");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(Shown(entry->m_OkButton.get()));
    EXPECT_EQ(entry->m_ProgressText->text(), "1/5");
    EXPECT_EQ(entry->m_LeftTimeText->text(), "59:59");
    // 59:59 is 3599 seconds; less 61 that leaves 3538, which is 58 * 60 + 58.
    StepSeconds(61);
    EXPECT_EQ(entry->m_LeftTimeText->text(), "58:58");
}

struct TimeCase {
    double seconds;
    bool chinese;
    const char* text;
};

TEST_F(TaskMenuTest, LeftTimeText) {
    // Up to and including 24 hours the text is a clock, with hours only when there are some: 3725
    // is 3600 + 2 * 60 + 5, so 1:02:05. Beyond that it is days, rounded up: 25 hours give 2, and
    // one second over three days gives 4. Only the days depend on the language.
    const TimeCase cases[] = {
        {65, false, "1:05"},        {3599, false, "59:59"},   {3725, false, "1:02:05"},
        {86400, false, "24:00:00"}, {25 * 3600, false, "2Day(s)"}, {25 * 3600, true, "2天"},
        {3 * 86400 + 1, true, "4天"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        StaticData::StringMgr::mLanguage =
            c.chinese ? StaticData::StringMgr::ELanguage::S_Chinese : StaticData::StringMgr::ELanguage::English;
        EXPECT_EQ(TaskInfoPanel::LeftTimeText(c.seconds), c.text);
    }
}

// Previous is visible on the first page but can't be pressed. Two presses of Next take the step
// index from 0 to 2, the last page, and the third closes the menu as OK would.
TEST_F(TaskMenuTest, PagedTaskShowsNextAndPrevious) {
    Build();
    TaskMgr::OnEvent("LevelFinish", "11");
    mGroup->OnTaskBtn();
    Step();
    TaskInfoPanel* entry = EntryOf("Task_ReachLevel20");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(Shown(entry->m_NextButton.get()));
    EXPECT_TRUE(Shown(entry->m_PreviousButton.get()));
    EXPECT_FALSE(entry->m_PreviousButton->interactable()) << "first page";
    entry->OnNextBtn();
    EXPECT_TRUE(entry->m_PreviousButton->interactable());
    entry->OnNextBtn();
    EXPECT_EQ(entry->task()->mCurTaskStepIndex, 2);
    entry->OnNextBtn();  // on the last page: acts as OK
    StepSeconds(0.5f);
    EXPECT_FALSE(mGroup->m_MenuUpAnimation->gameObject()->activeSelf());
}

TEST_F(TaskMenuTest, InviteCodeOwnRefusedValidAcceptedOnce) {
    Build();
    TaskMgr::OnEvent("LevelFinish", "3");
    mGroup->OnTaskBtn();
    Step();
    TaskInfoPanel* entry = EntryOf("Task_InviteFriend");
    ASSERT_NE(entry, nullptr);
    entry->OnNextBtn();
    Step();
    auto* page = entry->gameObject()->GetComponentInChildren<game::TaskInputInviteCode>();
    ASSERT_NE(page, nullptr);
    // The page holds the shared button lock while it is open.
    EXPECT_EQ(game::SpriteButton::curHotControlState, game::TaskInputInviteCode::kInputLock);
    // After the player's own code come one digit too few, one too many and a letter. The last has
    // six digits and is still refused, so the right form alone isn't enough.
    const char* refused[] = {"123456" /* the player's own */, "12345", "1234567", "12a456", "111111"};
    for (const char* code : refused) {
        SCOPED_TRACE(code);
        // Hidden before each code, so that every refusal has to show the tip again and can't pass
        // on the one before it.
        page->m_InvalideCodeTip->SetActive(false);
        page->m_CodeInputField->SetText(code);
        entry->OnOkBtn();
        EXPECT_TRUE(page->m_InvalideCodeTip->activeSelf());
        EXPECT_EQ(entry->task()->mState, ETaskState::Accepted);
    }
    // The generator could hand out the player's own code, which is refused, so it is asked again
    // until the two differ.
    std::string friendCode = game::SerialNumber::Generate();
    while (friendCode == game::GlobalData::sSerialNumber) friendCode = game::SerialNumber::Generate();
    page->m_CodeInputField->SetText(friendCode);
    entry->OnOkBtn();
    EXPECT_EQ(entry->task()->mState, ETaskState::WaitingForAward);
    EXPECT_TRUE(Shown(entry->m_TakeAwardButton.get())) << "the entry stays and reloads";
    // Sends the event directly, past the input page, to show that the task itself ignores a
    // repeat.
    TaskMgr::OnEvent("InviteCodeChekedOk", "");
    EXPECT_EQ(entry->task()->mState, ETaskState::WaitingForAward) << "a second code changes nothing";
}

TEST_F(TaskMenuTest, CollectingShowsOneDialogPerItemAndLocksTheButtonsBehind) {
    Build();
    auto* awards = mGroup->gameObject()->GetComponentInChildren<game::TaskAwardPanel>();
    ASSERT_NE(awards, nullptr);
    // Level 1 starts the task and level 5 completes it, so its entry offers the award at once.
    TaskMgr::OnEvent("LevelFinish", "1");
    TaskMgr::OnEvent("LevelFinish", "5");
    mGroup->OnTaskBtn();
    Step();
    TaskInfoPanel* entry = EntryOf("Task_ReachLevel5");
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(Shown(entry->m_TakeAwardButton.get()));
    // Counts from before the award, so the checks measure only what it adds.
    int spins = mItems->GetItemCnt(1), lasers = mItems->GetItemCnt(2);
    entry->OnTakeAwardBtn();
    Step();
    // Both items are credited by the one press; the dialogs that follow only announce them, one at
    // a time.
    EXPECT_EQ(mItems->GetItemCnt(1), spins + 2);
    EXPECT_EQ(mItems->GetItemCnt(2), lasers + 1);
    EXPECT_TRUE(awards->IsShown());
    EXPECT_EQ(awards->m_ItemCont->text(), "2");
    EXPECT_EQ(game::SpriteButton::curHotControlState, game::TaskAwardPanel::kInputLock);
    // Closing the first dialog brings up the next one, and the lock must hold across the change,
    // or the buttons behind would respond in between. Only the last close sets it back to 0.
    awards->OnCloseBtn();
    EXPECT_TRUE(awards->IsShown()) << "the laser follows";
    EXPECT_EQ(awards->m_ItemCont->text(), "1");
    EXPECT_EQ(game::SpriteButton::curHotControlState, game::TaskAwardPanel::kInputLock);
    awards->OnCloseBtn();
    EXPECT_FALSE(awards->IsShown());
    EXPECT_EQ(game::SpriteButton::curHotControlState, 0);
    EXPECT_EQ(mGroup->EntryCount(), 0) << "the collected task left the list";
}

}  // namespace
