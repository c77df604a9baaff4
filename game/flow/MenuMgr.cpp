#include "game/flow/MenuMgr.h"

#include "engine/core/GameObject.h"

namespace game {

// False at program start: the first menu of a run opens on the main menu.
bool MenuMgr::sJumpToLevelPageAtStartup = false;

void MenuMgr::Awake() { mInstance = this; }

void MenuMgr::OnDestroy() {
    if (mInstance == this) mInstance = nullptr;
}

void MenuMgr::OnStartup() {
    for (auto& ui : m_SubStateUIs)
        if (ui) ui->SetActive(false);
    if (sJumpToLevelPageAtStartup) {
        sJumpToLevelPageAtStartup = false;
        mStartupStateName = kLevelMapState;
    }
    LogicStateMachine::OnStartup();
}

std::string MenuMgr::CurStateName() const { return CurState() ? CurState()->mStateName : std::string(); }

}  // namespace game
