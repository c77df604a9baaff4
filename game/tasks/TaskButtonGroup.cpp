/*
 * Keeps the task button in step with the listed tasks and builds the menu behind it. Task events
 * and a one-time check in Update lead to UpdateTaskButton, which reads the list from TaskMgr. A
 * tap or the pop-up event leads to PopupTaskMenu, which rebuilds the entries before it plays the
 * opening animation. An entry's panel is given its task by name, plus the shared animation, close
 * button and group, so it can close or rebuild the menu itself.
 */
#include "game/tasks/TaskButtonGroup.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/tasks/TaskAnimation.h"
#include "game/tasks/TaskInfoPanel.h"
#include "game/tasks/TaskMgr.h"

namespace game {

void TaskButtonGroup::OnEnable() {
    EventMgr::AddEventHandler(Task::kTaskChanged, EventHandler::Make(this, &TaskButtonGroup::OnTaskChanged));
    EventMgr::AddEventHandler(kPopupTaskMenu, EventHandler::Make(this, &TaskButtonGroup::OnPopupTaskMenu));
    UpdateTaskButton();
}

void TaskButtonGroup::OnDisable() {
    // The handler is built from the same object and method as in OnEnable, so both calls name the
    // same registration.
    EventMgr::RemoveEventHandler(Task::kTaskChanged, EventHandler::Make(this, &TaskButtonGroup::OnTaskChanged));
    EventMgr::RemoveEventHandler(kPopupTaskMenu, EventHandler::Make(this, &TaskButtonGroup::OnPopupTaskMenu));
}

void TaskButtonGroup::Update() {
    // Polls until the manager reports its tasks loaded, then refreshes once. The flag is not reset
    // on disabling, so later frames stop at the first test.
    if (mSawTasksLoaded || !TaskMgr::mInstance || !TaskMgr::mInstance->IsLoaded()) return;
    mSawTasksLoaded = true;
    UpdateTaskButton();
}

void TaskButtonGroup::OnTaskChanged(const EventParam&) { UpdateTaskButton(); }
// The daily award's pop-up has nothing to show a player who has no task yet: an empty menu would
// only stand between them and the map.
void TaskButtonGroup::OnPopupTaskMenu(const EventParam&) {
    if (!TaskMgr::CurAvailableTaskList().empty()) PopupTaskMenu();
}

void TaskButtonGroup::UpdateTaskButton() {
    engine::GameObject* button = m_TaskButtonRootObj.get();
    // All listed tasks write to the same button, so with several of them the last in the list
    // decides what is seen.
    for (const Task* task : TaskMgr::CurAvailableTaskList()) {
        bool shown = true;
        switch (task->mState) {
            case ETaskState::CanAccept:
                if (m_ButtonAnimation) m_ButtonAnimation->Play("TaskButtonCanAccept");
                break;
            case ETaskState::Accepted:
                if (m_ButtonAnimation) m_ButtonAnimation->Stop();
                break;
            case ETaskState::WaitingForAward:
                if (m_ButtonAnimation) m_ButtonAnimation->Play("TaskButtonWaitForAward");
                break;
            default: shown = false; break;
        }
        if (button) button->SetActive(shown);
    }
}

// Unlike the event handler, a tap opens the menu even when the list is empty.
void TaskButtonGroup::OnTaskBtn() { PopupTaskMenu(); }

void TaskButtonGroup::PopupTaskMenu() {
    BuildTaskMenu();
    if (m_Closebtn) m_Closebtn->SetActive(true);
    if (m_MenuUpAnimation) m_MenuUpAnimation->Play("TaskMenuUp");
}

void TaskButtonGroup::BuildTaskMenu() {
    DeleteTaskMenu();
    engine::RectTransform* holder = m_ItemRootTrans.get();
    if (!holder || !m_EntryTemplate) return;
    float height = 0;
    int k = 0;
    for (const Task* task : TaskMgr::CurAvailableTaskList()) {
        engine::GameObject* entry = m_EntryTemplate(holder->transform());
        // A skipped entry does not raise k, so names and positions stay without gaps.
        if (!entry) continue;
        entry->SetActive(true);
        entry->SetName(std::to_string(k));
        if (auto* panel = entry->GetComponent<TaskInfoPanel>()) {
            panel->mSingleTask = task->mTaskName;
            panel->mTaskMenuDownAnimation = m_MenuUpAnimation;
            panel->mDeleteTaskMenu = mRefreshTaskMenu ? mRefreshTaskMenu : engine::Ptr<TaskButtonGroup>(this);
            panel->mCloseButton = m_Closebtn;
            // Must follow the assignments above: a load that ran before the name was set found no
            // task and left the entry's parts hidden.
            panel->LoadTaskInfo();
        }
        entry->transform()->SetLocalScale({1, 1, 1});
        auto* rect = engine::RectTransform::Of(entry);
        if (rect && height == 0) height = rect->rect().h;
        // The first measured entry gives the row height for all. With height 100 the entries sit
        // at y -50 and -150, and two of them make the holder 200 high.
        if (rect) rect->SetAnchoredPosition3D({0, -(k + 0.5f) * height, 0});
        ++k;
    }
    engine::Vec2 size = holder->sizeDelta();
    holder->SetSizeDelta({size.x, height * k});
    if (mOnContentResized) mOnContentResized(height * k);
}

void TaskButtonGroup::DeleteTaskMenu() {
    engine::RectTransform* holder = m_ItemRootTrans.get();
    if (!holder) return;
    // Walks a copy, because detaching a child changes the holder's own list of children.
    for (engine::Transform* child : std::vector<engine::Transform*>(holder->transform()->children())) {
        // Hidden at once: it is removed at the end of the frame, after the new entries are in.
        child->gameObject()->SetActive(false);
        // Detached now so that EntryCount and the next build do not meet entries still waiting for
        // destruction.
        child->SetParent(nullptr);
        engine::Object::Destroy(child->gameObject());
    }
}

int TaskButtonGroup::EntryCount() const {
    return m_ItemRootTrans ? static_cast<int>(m_ItemRootTrans->transform()->children().size()) : 0;
}

// The entries stay in the holder; the next BuildTaskMenu removes them.
void TaskButtonGroup::OnCloseBtn() {
    if (m_Closebtn) m_Closebtn->SetActive(false);
    if (m_MenuUpAnimation) m_MenuUpAnimation->Play("TaskMenuDown");
}

}  // namespace game
