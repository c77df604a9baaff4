#pragma once
#include <string>
#include <vector>

#include "game/data/TaskStepData.h"
#include "game/tasks/ETaskState.h"
#include "game/tasks/TaskAward.h"

namespace game {

// One task: its definition (from its first table row), its pages, its state and its timer. Owned by
// TaskMgr. The four stored keys of a task are always written together.
class Task {
public:
    static constexpr const char* kStateKey = "Task:mState:";
    static constexpr const char* kStepIndexKey = "Task:mCurTaskStepIndex:";
    static constexpr const char* kLeftTimeKey = "Task:mLeftTime:";
    static constexpr const char* kOfflineTimeKey = "Task:offLineTime:";
    static constexpr const char* kTaskChanged = "TaskChanged";
    static constexpr const char* kTaskAwardItem = "TaskAwardItem";
    // A task whose time ran out while the game was closed fails through its timer, one second in.
    static constexpr double kExpiredGrace = 1.0;

    std::string mTaskName;
    std::string mTaskTriggerEventName;
    std::string mTaskTriggerEventParam;
    std::string mTaskFinishEventName;
    std::string mTaskFinishEventParam;
    ETaskState mState = ETaskState::NotTriggered;
    std::vector<StaticData::TaskStepData> mTaskSteps;
    int mCurTaskStepIndex = 0;
    std::string mTaskProgressType;
    double mLeftTime = -1;  // seconds; -1 without a time limit
    std::vector<TaskAward> mTaskAwards;

    void AddTaskStep(const StaticData::TaskStepData& row);
    void InitTask();
    void LoadTaskStates();
    // Writes the four keys (the offline time as now); the caller flushes.
    void SaveTaskStates();
    // Timer step while Accepted with time left; it writes the store only when the task fails.
    void Update(float deltaTime);
    bool AcceptTask();
    bool GetTaskAward();
    void OnEvent(const std::string& eventName, const std::string& eventParam);

    const StaticData::TaskStepData* GetCurStepData() const;
    const StaticData::TaskStepData* ForwardCurStep();
    const StaticData::TaskStepData* BackwardCurStep();
    bool HasNextStep() const;
    bool HasPreviousStep() const;
    bool IsOnlyOneStep() const;
    bool HasTimeLimit() const { return mLeftTime >= 0; }

private:
    // Saves, flushes and fires "TaskChanged".
    void ChangeState(ETaskState state);
    double DefaultLeftTime() const;
};

}  // namespace game
