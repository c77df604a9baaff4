/*
 * Shows one task, and turns button taps into steps on that task or on the menu around it.
 * LoadTaskInfo lays out the entry from the task's current step and state, and runs on start, on
 * enabling, on a task change and after a page turn. Between loads, Update renews just the time
 * left. Taking an award goes further and has the group rebuild the menu, this entry included.
 */
#include "game/tasks/TaskInfoPanel.h"

#include <charconv>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/StringMgr.h"
#include "game/flow/GlobalData.h"
#include "game/tasks/TaskAnimation.h"
#include "game/tasks/TaskButtonGroup.h"
#include "game/tasks/TaskInfoSubPage.h"
#include "game/tasks/TaskMgr.h"
#include "game/ui/H.h"

namespace game {

// Looked up by name on each call, so no task pointer is kept. The result is null until the menu
// has set the name, or when the manager has no such task; callers must test it.
Task* TaskInfoPanel::task() const { return mSingleTask.empty() ? nullptr : TaskMgr::FindTask(mSingleTask); }

void TaskInfoPanel::SetShown(engine::GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

void TaskInfoPanel::Start() { LoadTaskInfo(); }

void TaskInfoPanel::OnEnable() {
    EventMgr::AddEventHandler(Task::kTaskChanged, EventHandler::Make(this, &TaskInfoPanel::OnTaskChanged));
    LoadTaskInfo();
}

void TaskInfoPanel::OnDisable() {
    EventMgr::RemoveEventHandler(Task::kTaskChanged, EventHandler::Make(this, &TaskInfoPanel::OnTaskChanged));
}

void TaskInfoPanel::OnTaskChanged(const EventParam&) { LoadTaskInfo(); }

void TaskInfoPanel::LoadTaskInfo() {
    // Everything is hidden first, so the state cases below mostly turn things on and nothing
    // lingers from the previous step or state.
    for (auto& page : m_SubInfoPanels) SetShown(page.m_Object.get(), false);
    for (auto* button : {m_OkButton.get(), m_NextButton.get(), m_PreviousButton.get(), m_TakeAwardButton.get()})
        if (button) SetShown(button->gameObject(), false);
    SetShown(m_LeftTimeBgObj.get(), false);
    if (m_ProgressText) SetShown(m_ProgressText->gameObject(), false);
    SetShown(m_ProgressTextBg.get(), false);

    Task* t = task();
    if (!t) return;
    if (const StaticData::TaskStepData* step = t->GetCurStepData()) {
        for (auto& page : m_SubInfoPanels) {
            // The first page that has an object and carries the step's page name is shown; without
            // a match the entry has no page but still gets its buttons.
            if (page.m_Name != step->mPageName || !page.m_Object) continue;
            page.m_Object->SetActive(true);
            if (auto* sub = page.m_Object->GetComponent<TaskInfoSubPage>(); sub && sub->m_TaskText)
                sub->m_TaskText->SetText(StaticData::StringMgr::Get(step->mDispText));
            break;
        }
    }
    switch (t->mState) {
        case ETaskState::CanAccept: break;
        case ETaskState::WaitingForAward:
            if (m_TakeAwardButton) SetShown(m_TakeAwardButton->gameObject(), true);
            break;
        case ETaskState::Accepted:
            SetShown(m_LeftTimeBgObj.get(), true);
            if (m_ProgressText) SetShown(m_ProgressText->gameObject(), true);
            SetShown(m_ProgressTextBg.get(), true);
            // Has to come after the progress text is switched on, since UpdateProgress returns
            // early while that text is inactive.
            UpdateProgress();
            UpdateLeftTime();
            // A task of several steps is paged with next and previous and shows no progress; the
            // break keeps the OK button hidden. On step 0 the previous button is visible but
            // cannot be pressed.
            if (!t->IsOnlyOneStep()) {
                if (m_NextButton) SetShown(m_NextButton->gameObject(), true);
                if (m_PreviousButton) {
                    SetShown(m_PreviousButton->gameObject(), true);
                    m_PreviousButton->SetInteractable(t->mCurTaskStepIndex > 0);
                }
                if (m_ProgressText) SetShown(m_ProgressText->gameObject(), false);
                SetShown(m_ProgressTextBg.get(), false);
                break;
            }
            if (m_OkButton) SetShown(m_OkButton->gameObject(), true);
            break;
        default:
            if (m_OkButton) SetShown(m_OkButton->gameObject(), true);
            break;
    }
}

std::string TaskInfoPanel::LeftTimeText(double seconds) {
    // Capped before the cast, because converting a double beyond the range of int is undefined.
    int whole = seconds >= 2e9 ? 2'000'000'000 : static_cast<int>(seconds);
    // Exactly 86400 seconds still gives a clock text. Above that it is whole days plus one: 90000
    // / 86400 is 1, so the text is "2Day(s)".
    if (whole <= kSecondsPerDay) return H::GetTimeString(whole);
    return std::to_string(whole / kSecondsPerDay + 1) + (StaticData::StringMgr::IsChinese() ? "天" : "Day(s)");
}

void TaskInfoPanel::UpdateLeftTime() {
    Task* t = task();
    // A negative time left hides the field, while zero is still written. Once hidden it is no
    // longer renewed by Update, until LoadTaskInfo shows it again.
    if (!t || t->mLeftTime < 0) {
        SetShown(m_LeftTimeBgObj.get(), false);
        return;
    }
    if (m_LeftTimeText) m_LeftTimeText->SetText(LeftTimeText(t->mLeftTime));
}

void TaskInfoPanel::UpdateProgress() {
    Task* t = task();
    if (!t || !m_ProgressText || !m_ProgressText->gameObject()->activeSelf() || t->mTaskProgressType != "level") return;
    const std::string& param = t->mTaskFinishEventParam;
    int target = 0;
    auto [end, ec] = std::from_chars(param.data(), param.data() + param.size(), target);
    // The whole parameter must be a number: "12" passes, while "12a" stops at the letter and is
    // refused, as is an empty text.
    if (ec != std::errc() || end != param.data() + param.size()) {
        engine::Log::Error("TaskInfoPanel:finish parameter of " + t->mTaskName + " is not a level number: " + param);
        SetShown(m_ProgressText->gameObject(), false);
        SetShown(m_ProgressTextBg.get(), false);
        return;
    }
    m_ProgressText->SetText(std::to_string(GlobalData::sCurPassedLevel) + "/" + std::to_string(target));
}

void TaskInfoPanel::Update() {
    Task* t = task();
    if (!t || t->mState != ETaskState::Accepted) return;
    if (m_LeftTimeBgObj && m_LeftTimeBgObj->activeInHierarchy()) UpdateLeftTime();
}

void TaskInfoPanel::OnOkBtn() {
    Task* t = task();
    // For a task that is not running, OK just hides this entry and the page's handler is not
    // asked.
    if (!t || t->mState != ETaskState::Accepted) {
        gameObject()->SetActive(false);
        return;
    }
    // Without a page handler OK sends the whole menu down; with one, its result decides whether
    // this entry is hidden.
    if (!m_TaskInfoPageOkButtonHandler) {
        if (mTaskMenuDownAnimation) mTaskMenuDownAnimation->Play("TaskMenuDown");
    } else if (m_TaskInfoPageOkButtonHandler()) {
        gameObject()->SetActive(false);
    }
    SetShown(mCloseButton.get(), false);
}

void TaskInfoPanel::OnNextBtn() {
    Task* t = task();
    if (t && t->HasNextStep()) {
        t->ForwardCurStep();
        LoadTaskInfo();
        return;
    }
    // On the last step, next acts as OK.
    OnOkBtn();
}

void TaskInfoPanel::OnPreviousBtn() {
    Task* t = task();
    if (t && t->mCurTaskStepIndex > 0) {
        t->BackwardCurStep();
        LoadTaskInfo();
    }
}

void TaskInfoPanel::OnTakeAwardBtn() {
    // The state is tested again at the tap, so the award is requested only while the task is
    // waiting for it.
    if (Task* t = task(); t && t->mState == ETaskState::WaitingForAward) t->GetTaskAward();
    if (TaskButtonGroup* group = mDeleteTaskMenu.get()) {
        group->DeleteTaskMenu();
        // This removes the very entry whose button was tapped. Its destruction waits for the end
        // of the frame, but the panel should not be used after this point.
        group->BuildTaskMenu();
    }
}

void TaskInfoPanel::OnCloseBtn() { gameObject()->SetActive(false); }

}  // namespace game
