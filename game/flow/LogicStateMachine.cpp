/*
 * Switches a scene between screens by keeping a table of named states and activating one state's
 * object at a time. Start-up fills the table from the child objects, hides them and requests the
 * start-up state through the same coroutine that serves later changes. That coroutine waits a
 * frame, leaves the current state and enters the next, with mCurState as the shared record that
 * the back key handling also reads.
 */
#include "game/flow/LogicStateMachine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/KeyNavigation.h"

namespace game {

using engine::Log;

void LogicStateMachine::OnStartup() {
    // Children first collected, then deactivated, so that a state's own start-up cannot reorder the walk.
    std::vector<engine::Transform*> children = transform()->children();
    for (engine::Transform* child : children) {
        auto* state = child->gameObject()->GetComponent<LogicStateBase>();
        if (!state) continue;
        // Has to come before AddState, which refuses a state without a name.
        if (state->mStateName.empty()) state->mStateName = child->gameObject()->name();
        AddState(state);
        state->mStateMachine = this;
        child->gameObject()->SetActive(false);
    }
    StartCoroutine(ChangeStateImpl(mStartupStateName, ""));
}

void LogicStateMachine::Update() {
    // Esc, or a controller's B: it closes an open dialog first, then goes back from the screen.
    if (!engine::Input::GetButtonDown("Cancel")) return;
    if (engine::KeyNavigation::PressCancel()) return;
    if (LogicStateBase* state = mCurState.get()) state->OnBackKey();
}

void LogicStateMachine::AddState(LogicStateBase* state) {
    if (!state) return;
    if (state->mStateName.empty()) {
        Log::Error("State must have a name!");
        return;
    }
    if (mStateMap.count(state->mStateName)) {
        Log::Error("State with name " + state->mStateName + " already exist");
        return;
    }
    mStateMap[state->mStateName] = state;
    state->mStateMachine = this;
}

void LogicStateMachine::RemoveState(const std::string& stateName) {
    auto it = mStateMap.find(stateName);
    if (it == mStateMap.end()) return;
    if (mCurState && mCurState->mStateName == stateName) {
        Log::Error("Can't remove current state [" + stateName + "] from state machine");
        return;
    }
    mStateMap.erase(it);
}

LogicStateBase* LogicStateMachine::GetState(const std::string& stateName) const {
    auto it = mStateMap.find(stateName);
    return it == mStateMap.end() ? nullptr : it->second.get();
}

void LogicStateMachine::ClearAllStates() {
    mStateMap.clear();
    mCurState = nullptr;
}

void LogicStateMachine::ChangeState(const std::string& stateName, const std::string& paramToNextState) {
    StartCoroutine(ChangeStateImpl(stateName, paramToNextState));
}

// Both strings are taken by value because the coroutine reads them again after its wait, when the
// caller's arguments may be gone.
engine::Routine LogicStateMachine::ChangeStateImpl(std::string stateName, std::string paramToNextState) {
    if (mCurState && mCurState->mStateName == stateName) co_return;
    co_await engine::Wait::Frame();
    // Looked up after the wait, so a state added or removed during that frame counts; an unknown
    // name leaves the current state as it was.
    LogicStateBase* next = GetState(stateName);
    if (!next) {
        Log::Error("ChangeState:No state with name " + stateName);
        co_return;
    }
    if (LogicStateBase* current = mCurState.get()) {
        current->OnStateExit("");
        current->gameObject()->SetActive(false);
    }
    // Set before activation, so code run by SetActive or OnStateEnter already sees the new state
    // as current.
    mCurState = next;
    next->gameObject()->SetActive(true);
    next->OnStateEnter(paramToNextState);
    Log::Info(gameObject()->name() + ":ChangeState to " + stateName);
}

}  // namespace game
