/*
 * Runs the main menu screen: its interface roots follow the state object's activation, so entering
 * or leaving the state shows or hides them. The start button changes state from a blackout
 * callback, while the back key closes an open window or quits.
 */
#include "game/flow/Menu_Start.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/flow/GlobalData.h"
#include "game/flow/LogicStateMachine.h"
#include "game/flow/MenuMgr.h"
#include "game/scene/ScreenSwitchBlackout.h"
#include "game/services/AdsManager.h"
#include "game/services/GameCenterMgr.h"

namespace game {

namespace {

void SetShown(const engine::Ptr<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

}  // namespace

void Menu_Start::Start() {
    if (m_SerialNumber) m_SerialNumber->SetText(GlobalData::sSerialNumber);
    SetShown(m_TaskCanvas, false);
}

void Menu_Start::OnEnable() {
    SetShown(m_UIRoot, true);
    SetShown(m_SoundGameCanvas, true);
    if (AdsManager::Ins) AdsManager::Ins->HideBanner();
}

void Menu_Start::OnDisable() {
    SetShown(m_UIRoot, false);
    SetShown(m_SoundGameCanvas, false);
}

void Menu_Start::OnStartBtn() {
    // The blackout holds this callback, so it checks that the menu object still exists before it
    // uses it.
    engine::Ptr<Menu_Start> self(this);
    ScreenSwitchBlackout::Show(ScreenSwitchBlackout::kDefaultTime, [self] {
        if (self && self->mStateMachine) self->mStateMachine->ChangeState(MenuMgr::kLevelMapState);
    });
}

void Menu_Start::OnClickGameCenterBtn() { GameCenterMgr::ShowLeaderBoardUI(); }

void Menu_Start::OnQuitBtn() {
    GlobalData::Save();
    engine::Log::Info("Menu_Start: quit");
    engine::Engine::Quit();
}

void Menu_Start::OnBackKey() {
    // One press closes one window, the first open one in list order; quitting needs a press with
    // none open.
    for (auto& window : mWindowsClosedByBack)
        if (engine::GameObject* go = window.get(); go && go->activeSelf()) {
            go->SetActive(false);
            return;
        }
    OnQuitBtn();
}

}  // namespace game
