/*
 * Adds one child object with four service components to the given root, at most once.
 */
#include "scenes/start/TaskServices.h"

#include "engine/core/GameObject.h"
#include "game/services/LocalNotificationManager.h"
#include "game/services/TaskScheduler.h"
#include "game/services/TimeMgr.h"
#include "game/tasks/TaskMgr.h"

namespace scenes {

void TaskServices::AddTo(engine::GameObject* root) {
    // Either sign is enough to stop: the child already exists, or a TaskMgr lives elsewhere, which
    // a second one would duplicate.
    if (engine::GameObject::Find("GlobalObjs/TaskServices") || game::TaskMgr::mInstance) return;
    engine::GameObject* services = engine::GameObject::Create("TaskServices", root->transform());
    services->AddComponent<game::TaskMgr>();
    services->AddComponent<game::TaskScheduler>();
    services->AddComponent<game::TimeMgr>();
    services->AddComponent<game::LocalNotificationManager>();
}

}  // namespace scenes
