/*
 * Groups the step rows into tasks, passes events to them, ticks their timers and keeps the list of
 * tasks to show. Loading happens once, by the delayed call from Start or earlier if an event comes
 * first. The list holds plain pointers to tasks owned by mTaskDic and is rebuilt after loading,
 * after each event, on each read and at a fixed interval.
 */
#include "game/tasks/TaskMgr.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/data/StaticDataMgr.h"

namespace game {

void TaskMgr::Awake() { mInstance = this; }

void TaskMgr::Start() {
    mInstance = this;
    // The tables load when the root starts; the tasks follow once they are in.
    Invoke("LoadAllTask", [this] { LoadAllTask(); }, kLoadDelay);
}

void TaskMgr::OnDestroy() {
    if (mLoaded) StampRunningTasks();
    if (mInstance == this) mInstance = nullptr;
}

void TaskMgr::LoadAllTask() {
    if (mLoaded) return;
    // Set before the work, so a call arriving during the load returns at once.
    mLoaded = true;
    mTaskDic.clear();
    for (const StaticData::TaskStepData& row : StaticData::StaticDataMgr::mInstance().mTaskStepDataMap) {
        Task* task = nullptr;
        // Rows of the same name join one task wherever they stand in the table, with steps added
        // in table order.
        for (auto& existing : mTaskDic)
            if (existing->mTaskName == row.mTaskName) task = existing.get();
        if (!task) {
            mTaskDic.push_back(std::make_unique<Task>());
            task = mTaskDic.back().get();
            task->mTaskName = row.mTaskName;
        }
        task->AddTaskStep(row);
    }
    // Tasks are initialised only when all their steps are in.
    for (auto& task : mTaskDic) task->InitTask();
    engine::PlayerPrefs::Save();
    UpdateTaskStates();
}

void TaskMgr::UpdateTaskStates() {
    mCurAvailableTaskList.clear();
    for (auto& task : mTaskDic) {
        // Acceptance is automatic: a task that can be accepted becomes Accepted and is listed in
        // the same pass.
        if (task->mState == ETaskState::CanAccept) task->mState = ETaskState::Accepted;
        if (task->mState == ETaskState::Accepted || task->mState == ETaskState::WaitingForAward)
            mCurAvailableTaskList.push_back(task.get());
    }
}

void TaskMgr::OnEvent(const std::string& eventName, const std::string& param) {
    engine::Log::Info("<color=green>TaskMgr.OnEvent:</color>" + eventName + ":" + param);
    TaskMgr* mgr = mInstance;
    if (!mgr) return;
    // Loads first, so an event that comes before the delayed load still reaches the tasks.
    mgr->LoadAllTask();
    for (size_t i = 0; i < mgr->mTaskDic.size(); ++i) mgr->mTaskDic[i]->OnEvent(eventName, param);
    mgr->UpdateTaskStates();
}

// The reference is to the live list, which the next call clears and refills; copy it if the loop
// body may ask again.
const std::vector<Task*>& TaskMgr::CurAvailableTaskList() {
    static const std::vector<Task*> kNone;
    if (!mInstance) return kNone;
    mInstance->UpdateTaskStates();
    return mInstance->mCurAvailableTaskList;
}

Task* TaskMgr::FindTask(const std::string& taskName) {
    if (!mInstance) return nullptr;
    for (auto& task : mInstance->mTaskDic)
        if (task->mTaskName == taskName) return task.get();
    return nullptr;
}

void TaskMgr::StampRunningTasks() {
    bool any = false;
    for (auto& task : mTaskDic) {
        // Tasks with no time left to count are passed over, and the store is flushed only if
        // something was written.
        if (task->mState == ETaskState::Accepted && task->mLeftTime > 0) {
            task->SaveTaskStates();
            any = true;
        }
    }
    if (any) engine::PlayerPrefs::Save();
}

void TaskMgr::Update() {
    if (!mLoaded) return;
    float dt = engine::Time::DeltaTime();
    // A task that fails fires "TaskChanged", whose listeners may ask for the list again.
    std::vector<Task*> listed = mCurAvailableTaskList;
    for (Task* task : listed)
        if (task->mState == ETaskState::Accepted) task->Update(dt);
    updateTime += dt;
    if (updateTime >= kRefreshInterval) {
        UpdateTaskStates();
        updateTime = 0;
    }
    mStampTime += dt;
    if (mStampTime >= kStampInterval) {
        StampRunningTasks();
        mStampTime = 0;
    }
}

}  // namespace game
