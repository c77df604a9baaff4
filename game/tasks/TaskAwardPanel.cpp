/*
 * Turns the award event of a task into a series of dialogs. ShowAwards queues the valid entries
 * and opens the first; each OnCloseBtn opens the next until the queue is empty. The queue serves
 * display only, as the task has already added the items. The button lock is taken with each dialog
 * and released on closing.
 */
#include "game/tasks/TaskAwardPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundMgr.h"
#include "game/items/ItemAwardText.h"
#include "game/items/ItemMgr.h"
#include "game/tasks/Task.h"
#include "game/ui/SpriteButton.h"

namespace game {

// Listens for its whole life: the dialog object is hidden while no award is shown.
void TaskAwardPanel::Awake() {
    EventMgr::AddEventHandler(Task::kTaskAwardItem, EventHandler::Make(this, &TaskAwardPanel::OnTaskAwardItem));
}

void TaskAwardPanel::OnDestroy() {
    // The handler is rebuilt from the same object and method to name the one added in Awake.
    EventMgr::RemoveEventHandler(Task::kTaskAwardItem, EventHandler::Make(this, &TaskAwardPanel::OnTaskAwardItem));
    // Destroyed with a dialog open, the panel must give up its lock, or the buttons would stay
    // blocked.
    if (IsShown() && SpriteButton::curHotControlState == kInputLock) SpriteButton::curHotControlState = 0;
}

void TaskAwardPanel::Start() {
    if (mTaskAwards.empty() && m_UIObject) m_UIObject->SetActive(false);
}

bool TaskAwardPanel::IsShown() const { return m_UIObject && m_UIObject->activeSelf(); }

void TaskAwardPanel::OnTaskAwardItem(const EventParam& param) {
    // The pointer form yields null for any other argument type, which is then ignored.
    if (const auto* awards = std::any_cast<TaskAwardList>(&param)) ShowAwards(*awards);
}

void TaskAwardPanel::ShowAwards(const TaskAwardList& awards) {
    mTaskAwards.clear();
    for (const TaskAward& award : awards)
        if (award.mItemID != 0 && award.mItemCount > 0) mTaskAwards.push_back(award);
    if (mTaskAwards.empty()) return;
    // Copied, since pop_front destroys the element.
    TaskAward first = mTaskAwards.front();
    mTaskAwards.pop_front();
    ShowAward(first);
}

void TaskAwardPanel::ShowAward(const TaskAward& award) {
    if (m_UIObject) m_UIObject->SetActive(true);
    SpriteButton::curHotControlState = kInputLock;
    if (m_ItemIcon) {
        m_ItemIcon->SetSprite(ItemMgr::GetItemBigIcon(award.mItemID));
        m_ItemIcon->SetNativeSize();
    }
    if (m_ItemCont) m_ItemCont->SetText(std::to_string(award.mItemCount));
    if (m_Text) m_Text->SetText(ItemAwardText::Of(award.mItemID));
    SoundMgr::PlaySoundEffect("GetItem", 1.0f);
}

void TaskAwardPanel::OnCloseBtn() {
    if (m_UIObject) m_UIObject->SetActive(false);
    // Releases only this panel's own value, so a different hot control state is left alone.
    // ShowAward takes the lock again if another award waits.
    if (SpriteButton::curHotControlState == kInputLock) SpriteButton::curHotControlState = 0;
    if (mTaskAwards.empty()) return;
    TaskAward next = mTaskAwards.front();
    mTaskAwards.pop_front();
    ShowAward(next);
}

}  // namespace game
