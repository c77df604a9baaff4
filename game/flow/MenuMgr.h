#pragma once
#include "game/flow/LogicStateMachine.h"

namespace game {

// The menu scene's state machine: the main menu ("Start") and the level map ("Level").
class MenuMgr : public LogicStateMachine {
public:
    // Set by the game scene's return buttons so that the next start of the menu opens the level map;
    // the menu clears it when it uses it.
    static bool sJumpToLevelPageAtStartup;
};

}  // namespace game
