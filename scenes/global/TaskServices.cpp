/*
 * Adds four task and time components to one object as a set, with TaskMgr's presence standing for
 * all four, so a second call on the same root adds nothing.
 */
#include "scenes/global/TaskServices.h"

#include "engine/core/GameObject.h"
#include "game/services/LocalNotificationManager.h"
#include "game/services/TaskScheduler.h"
#include "game/services/TimeMgr.h"
#include "game/tasks/TaskMgr.h"

namespace scenes {

void TaskServices::AddTo(engine::GameObject* root) {
    if (root->GetComponent<game::TaskMgr>()) return;
    root->AddComponent<game::TaskMgr>();
    root->AddComponent<game::TaskScheduler>();
    root->AddComponent<game::TimeMgr>();
    root->AddComponent<game::LocalNotificationManager>();
}

}  // namespace scenes
