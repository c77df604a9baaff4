/*
 * Runs one task through its states: events make it acceptable and later ready for its award,
 * AcceptTask and GetTaskAward carry the player's part, and the timer can fail it. Steps must be
 * added before InitTask, which copies the definition from the first one and then loads the stored
 * progress. State changes after loading go through ChangeState, which stores them before telling
 * listeners. The step index only selects the page to show and does not affect the state.
 */
#include "game/tasks/Task.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/flow/EventMgr.h"
#include "game/items/ItemMgr.h"

namespace game {

using engine::PlayerPrefs;

void Task::AddTaskStep(const StaticData::TaskStepData& row) { mTaskSteps.push_back(row); }

// The first step's limit is in minutes: 5 gives 300 seconds. A limit below 1, or no steps, means
// untimed, marked by -1.
double Task::DefaultLeftTime() const {
    if (mTaskSteps.empty()) return -1;
    int limit = mTaskSteps.front().mTimeLimit;
    return limit >= 1 ? limit * 60.0 : -1;
}

void Task::InitTask() {
    if (mTaskSteps.empty()) return;
    const StaticData::TaskStepData& first = mTaskSteps.front();
    mTaskName = first.mTaskName;
    mTaskTriggerEventName = first.mTriggerEventName;
    mTaskTriggerEventParam = first.mTriggerEventParam;
    mTaskFinishEventName = first.mFinishEventName;
    mTaskFinishEventParam = first.mFinishEventParam;
    mTaskProgressType = first.mProgressType;
    mLeftTime = DefaultLeftTime();
    mTaskAwards.clear();
    for (size_t i = 0; i < first.mAwardItemID.size(); ++i)
        mTaskAwards.push_back({first.mAwardItemID[i], first.mAwardItemCount[i]});
    // Comes last: the storage keys contain mTaskName, and the stored time replaces the default set
    // above.
    LoadTaskStates();
}

void Task::LoadTaskStates() {
    int state = PlayerPrefs::GetInt(kStateKey + mTaskName, 0);
    if (state < static_cast<int>(ETaskState::NotTriggered) || state > static_cast<int>(ETaskState::Failed)) {
        engine::Log::Warning("Task:stored state " + std::to_string(state) + " of " + mTaskName + " is unknown; read as 0");
        state = 0;
    }
    mState = static_cast<ETaskState>(state);
    int count = static_cast<int>(mTaskSteps.size());
    int page = PlayerPrefs::GetInt(kStepIndexKey + mTaskName, 0);
    mCurTaskStepIndex = count == 0 ? 0 : std::clamp(page, 0, count - 1);
    double left = PlayerPrefs::GetDouble(kLeftTimeKey + mTaskName, DefaultLeftTime());
    if (!std::isfinite(left)) left = DefaultLeftTime();
    // A timed task stored as running with no time left would never fail: it fails at once instead.
    if (mState == ETaskState::Accepted && DefaultLeftTime() > 0 && left <= 0 && left != -1) left = kExpiredGrace;
    mLeftTime = left;

    // Time away counts against a running task: 300 seconds left and 120 away leave 180. With 400
    // away the timer is set to 1 second, so the failure comes through Update and its event rather
    // than during loading.
    if (mLeftTime > 0 && mState == ETaskState::Accepted) {
        int64_t stored = PlayerPrefs::GetInt64(kOfflineTimeKey + mTaskName, 0);
        if (stored != 0) {
            double away = engine::Clock::Now().SecondsSince(engine::DateTime::FromBinary(stored));
            // A clock set back while the game was closed: the time away is not known.
            if (away >= 0) {
                mLeftTime -= away;
                if (mLeftTime <= 0.01) mLeftTime = kExpiredGrace;
            }
        }
    }
    // Stamps the offline time as now together with the reduced time left, so the same absence is
    // not deducted again on the next load.
    SaveTaskStates();
}

void Task::SaveTaskStates() {
    PlayerPrefs::SetInt(kStateKey + mTaskName, static_cast<int>(mState));
    PlayerPrefs::SetInt(kStepIndexKey + mTaskName, mCurTaskStepIndex);
    PlayerPrefs::SetDouble(kLeftTimeKey + mTaskName, mLeftTime);
    PlayerPrefs::SetInt64(kOfflineTimeKey + mTaskName, engine::Clock::Now().ToBinary());
}

// Stored and flushed before the event, so a handler that reads the task or the store sees the new
// state.
void Task::ChangeState(ETaskState state) {
    mState = state;
    SaveTaskStates();
    PlayerPrefs::Save();
    EventMgr::FireEvent(kTaskChanged, std::string());
}

void Task::Update(float deltaTime) {
    // Untimed tasks hold -1 and stop here. After a failure the state is no longer Accepted, so the
    // failure fires once.
    if (mState != ETaskState::Accepted || mLeftTime <= 0) return;
    mLeftTime -= deltaTime;
    if (mLeftTime <= 0) {
        engine::Log::Info("TaskFailed:" + mTaskName);
        ChangeState(ETaskState::Failed);
    }
}

bool Task::AcceptTask() {
    if (mState != ETaskState::CanAccept) return false;
    engine::Log::Info("TaskAccepted:" + mTaskName);
    ChangeState(ETaskState::Accepted);
    return true;
}

bool Task::GetTaskAward() {
    if (mState != ETaskState::WaitingForAward) return false;
    engine::Log::Info("TaskFinished:" + mTaskName);
    // Finished is stored before anything is paid: a repeated call, even from a handler of the
    // change event, returns false and pays nothing twice.
    ChangeState(ETaskState::Finished);
    if (ItemMgr* items = ItemMgr::mInstance) {
        for (const TaskAward& award : mTaskAwards)
            if (award.mItemID != 0 && award.mItemCount > 0) items->AddItem(award.mItemID, award.mItemCount);
    }
    // Fired after the items are added, so listeners only have to show them.
    EventMgr::FireEvent(kTaskAwardItem, TaskAwardList(mTaskAwards));
    return true;
}

// Name and parameter must both match exactly. A call takes at most one case, so a task whose
// trigger and finish events are the same needs that event twice, with AcceptTask in between. The
// finish event arriving before acceptance fails the task.
void Task::OnEvent(const std::string& eventName, const std::string& eventParam) {
    switch (mState) {
        case ETaskState::NotTriggered:
            if (eventName == mTaskTriggerEventName && eventParam == mTaskTriggerEventParam)
                ChangeState(ETaskState::CanAccept);
            break;
        case ETaskState::Accepted:
            if (eventName == mTaskFinishEventName && eventParam == mTaskFinishEventParam) {
                engine::Log::Info("TaskWaitForAward:" + mTaskName);
                ChangeState(ETaskState::WaitingForAward);
            }
            break;
        case ETaskState::CanAccept:
            if (eventName == mTaskFinishEventName && eventParam == mTaskFinishEventParam) {
                engine::Log::Info("TaskFailed:" + mTaskName);
                ChangeState(ETaskState::Failed);
            }
            break;
        default: break;
    }
}

// Null when the task has no steps, so callers must check.
const StaticData::TaskStepData* Task::GetCurStepData() const {
    if (mCurTaskStepIndex < 0 || mCurTaskStepIndex >= static_cast<int>(mTaskSteps.size())) return nullptr;
    return &mTaskSteps[static_cast<size_t>(mCurTaskStepIndex)];
}

// At the last step it returns null and leaves the index alone. The move is in memory only, until
// the next SaveTaskStates.
const StaticData::TaskStepData* Task::ForwardCurStep() {
    if (!HasNextStep()) return nullptr;
    ++mCurTaskStepIndex;
    return GetCurStepData();
}

const StaticData::TaskStepData* Task::BackwardCurStep() {
    if (!HasPreviousStep()) return nullptr;
    --mCurTaskStepIndex;
    return GetCurStepData();
}

// The size is cast before subtracting: with no steps this gives -1 and the answer false, where the
// unsigned size would wrap around.
bool Task::HasNextStep() const { return mCurTaskStepIndex < static_cast<int>(mTaskSteps.size()) - 1; }
bool Task::HasPreviousStep() const { return mCurTaskStepIndex > 0; }
bool Task::IsOnlyOneStep() const { return mTaskSteps.size() == 1; }

}  // namespace game
