#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "game/flow/LogicStateMachine.h"

namespace engine {
class GameObject;
}

namespace game {

// The menu scene's state machine: the main menu ("Start") and the level map ("Level").
class MenuMgr : public LogicStateMachine {
public:
    static constexpr const char* kMainMenuState = "Start";
    static constexpr const char* kLevelMapState = "Level";

    static inline MenuMgr* mInstance = nullptr;

    // Set by the game scene's return buttons so that the next start of the menu opens the level map;
    // the menu clears it when it uses it.
    static bool sJumpToLevelPageAtStartup;

    // Scene-editor field: the interface roots of the states, all hidden when the menu starts.
    std::vector<engine::Ptr<engine::GameObject>> m_SubStateUIs;

    // The name of the current state, empty before the first one is entered.
    std::string CurStateName() const;

    void Awake() override;
    void OnDestroy() override;

protected:
    void OnStartup() override;
};

}  // namespace game
