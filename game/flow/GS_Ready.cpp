/*
 * Start dresses the scene from level data that has to be loaded already, and entering the state
 * does no more than set a timer that passes control to the "Game" state.
 */
#include "game/flow/GS_Ready.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"
#include "game/flow/GameLogic.h"
#include "game/flow/GlobalData.h"
#include "game/flow/LogicStateMachine.h"
#include "game/scene/SceneBg.h"
#include "game/services/UmengMgr.h"

namespace game {

namespace {

// An interface text wins over a text mesh when the label carries both; a null label, or one with
// neither, is skipped.
void SetLabel(engine::GameObject* label, const std::string& text) {
    if (!label) return;
    if (auto* t = label->GetComponent<engine::Text>())
        t->SetText(text);
    else if (auto* mesh = label->GetComponent<engine::TextMesh>())
        mesh->SetText(text);
}

}  // namespace

// Pads to three digits at least; 1000 and above keep their full width.
std::string GS_Ready::FormatLevelNumber(int level) {
    const std::string digits = std::to_string(level);
    if (level < 10) return "00" + digits;
    if (level < 100) return "0" + digits;
    return digits;
}

void GS_Ready::Start() {
    SceneBg::PlaceBackground(GameLogic::sLevelData.mMapName, m_SceneBg ? m_SceneBg->transform() : nullptr);
    if (m_SceneBg)
        if (auto* sceneBg = m_SceneBg->GetComponent<SceneBg>()) sceneBg->InitFishes();

    SetLabel(m_TotalStarText.get(), std::to_string(GlobalData::StarCount()));
    SetLabel(m_LevelNumber.get(), FormatLevelNumber(GlobalData::sCurLevel));
    UmengMgr::StartLevel("Level_" + std::to_string(GlobalData::sCurLevel));
}

void GS_Ready::OnStateEnter(const std::string& /*param*/) {
    // The delay runs from entry, not from Start, so the labels get no time of their own.
    Invoke("SwitchToGameState", [this] { SwitchToGameState(); }, kShowTime);
}

void GS_Ready::SwitchToGameState() {
    if (mStateMachine) mStateMachine->ChangeState("Game");
}

}  // namespace game
