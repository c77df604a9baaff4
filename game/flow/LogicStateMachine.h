#pragma once
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/flow/LogicStateBase.h"

namespace game {

// A scene's screens as states on child objects; a change takes effect one frame after it is asked for.
class LogicStateMachine : public engine::Behaviour {
public:
    engine::Ptr<LogicStateBase> mCurState;
    std::map<std::string, engine::Ptr<LogicStateBase>> mStateMap;
    std::string mStartupStateName;

    void AddState(LogicStateBase* state);
    void RemoveState(const std::string& stateName);
    LogicStateBase* GetState(const std::string& stateName) const;
    void ClearAllStates();
    void ChangeState(const std::string& stateName, const std::string& paramToNextState = "");
    LogicStateBase* CurState() const { return mCurState.get(); }

    void Start() override { OnStartup(); }
    // Hands the "back" key to the current state.
    void Update() override;

protected:
    // Derived machines do their own preparation, then call this.
    virtual void OnStartup();

private:
    engine::Routine ChangeStateImpl(std::string stateName, std::string paramToNextState);
};

}  // namespace game
