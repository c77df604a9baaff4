#pragma once
#include <string>

#include "engine/core/Component.h"

namespace game {

class LogicStateMachine;

// One screen of a scene's state machine. Its object is active only while it is the current state.
class LogicStateBase : public engine::Behaviour {
public:
    std::string mStateName;
    LogicStateMachine* mStateMachine = nullptr;

    virtual void OnStateEnter(const std::string& /*param*/) {}
    virtual void OnStateExit(const std::string& /*param*/) {}
    // The "back" key (Esc, or "Cancel" of a controller) while this state is current.
    virtual void OnBackKey() {}
};

}  // namespace game
