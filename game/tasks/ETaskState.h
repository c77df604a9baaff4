#pragma once

namespace game {

// Where a task stands; stored as its number under "Task:mState:" + name.
enum class ETaskState : int {
    NotTriggered = 0,
    CanAccept = 1,
    Accepted = 2,
    WaitingForAward = 3,
    Finished = 4,
    Failed = 5,
};

const char* ToString(ETaskState state);

}  // namespace game
