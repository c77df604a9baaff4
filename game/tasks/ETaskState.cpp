/*
 * Gives each task state its name as text.
 */
#include "game/tasks/ETaskState.h"

namespace game {

const char* ToString(ETaskState state) {
    switch (state) {
        case ETaskState::NotTriggered: return "NotTriggered";
        case ETaskState::CanAccept: return "CanAccept";
        case ETaskState::Accepted: return "Accepted";
        case ETaskState::WaitingForAward: return "WaitingForAward";
        case ETaskState::Finished: return "Finished";
        case ETaskState::Failed: return "Failed";
    }
    // Reached when a number cast to the enum matches no case; it reads as the first state.
    return "NotTriggered";
}

}  // namespace game
