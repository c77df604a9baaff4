/*
 * On enabling, walks the awards of the listed tasks and writes the laser and spin amounts into
 * their labels; amounts are not summed, so the last award read for an item is the one shown.
 */
#include "game/tasks/TaskInfoAwardCount.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/items/ItemMgr.h"
#include "game/tasks/TaskMgr.h"

namespace game {

void TaskInfoAwardCount::OnEnable() {
    for (const Task* task : TaskMgr::CurAvailableTaskList()) {
        for (const TaskAward& award : task->mTaskAwards) {
            if (award.mItemID == ItemMgr::LaserItemID && m_LaserCount)
                m_LaserCount->SetText("X" + std::to_string(award.mItemCount));
            else if (award.mItemID == ItemMgr::SpinItemID && m_SpinCount)
                m_SpinCount->SetText("X" + std::to_string(award.mItemCount));
        }
    }
}

}  // namespace game
