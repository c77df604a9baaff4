/*
 * Schedule appends an action to the list of the one registered instance, and Update counts the
 * entries down each frame and runs those that reach zero. An action that throws is logged and the
 * walk goes on.
 */
#include "game/services/TaskScheduler.h"

#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace game {

void TaskScheduler::Awake() { mInstance = this; }

void TaskScheduler::OnDestroy() {
    if (mInstance == this) mInstance = nullptr;
}

void TaskScheduler::Schedule(std::function<void()> action, float time, bool useFixedTime) {
    if (!mInstance) {
        engine::Log::Error("TaskScheduler is not initialized; put it on a global object");
        return;
    }
    mInstance->mTaskList.push_back({std::move(action), time, useFixedTime});
}

void TaskScheduler::Update() {
    // Entries scheduled during this walk start counting next frame.
    size_t i = 0;
    size_t end = mTaskList.size();
    while (i < end && i < mTaskList.size()) {
        Entry& entry = mTaskList[i];
        entry.mTimeLeft -= entry.mUseFixedTime ? engine::Time::FixedDeltaTime() : engine::Time::DeltaTime();
        if (entry.mTimeLeft > 0) {
            ++i;
            continue;
        }
        // The action is moved out and its entry erased before the call, since the action may
        // schedule more and reallocate the list under `entry`.
        std::function<void()> action = std::move(entry.mAction);
        mTaskList.erase(mTaskList.begin() + static_cast<std::ptrdiff_t>(i));
        // Keeps `end` at the first new entry: with 3 entries, one fires and schedules another, so
        // `end` is 2 and the new one sits at index 2.
        --end;
        if (!action) continue;
        try {
            action();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("TaskScheduler:") + e.what());
        } catch (...) {
            engine::Log::Error("TaskScheduler:an action failed");
        }
    }
}

}  // namespace game
