#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/tasks/Task.h"

namespace game {

// Builds every task from the task rows, routes game events ("LevelFinish", "InviteCodeChekedOk") to
// them, keeps the list the task screen shows and runs the timers. Lives on the global objects root.
//
// A running timer is not written every frame: the store gets a task on each change of state and a
// stamp of every running task (time left with the moment it was taken) every kStampInterval and
// when the manager goes, so the time away is always measured from a matching pair.
class TaskMgr : public engine::Behaviour {
public:
    static constexpr float kLoadDelay = 0.1f;
    static constexpr float kRefreshInterval = 0.9f;
    static constexpr float kStampInterval = 10.0f;

    static inline TaskMgr* mInstance = nullptr;

    // In order of first appearance in the table.
    std::vector<std::unique_ptr<Task>> mTaskDic;
    std::vector<Task*> mCurAvailableTaskList;
    float updateTime = 0;

    static void OnEvent(const std::string& eventName, const std::string& param);
    // Refreshes the states first. Empty without a manager.
    static const std::vector<Task*>& CurAvailableTaskList();
    static Task* FindTask(const std::string& taskName);

    void UpdateTaskStates();
    void LoadAllTask();
    // Writes every running timed task with the moment now, and flushes.
    void StampRunningTasks();
    bool IsLoaded() const { return mLoaded; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool mLoaded = false;
    float mStampTime = 0;
};

}  // namespace game
