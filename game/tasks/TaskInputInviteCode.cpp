/*
 * While enabled, this page puts its own check behind the entry's OK button and holds a lock on the
 * sprite buttons; disabling undoes both. An accepted code is not kept here but reported to the
 * tasks as an event through TaskMgr.
 */
#include "game/tasks/TaskInputInviteCode.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "game/flow/GlobalData.h"
#include "game/tasks/SerialNumber.h"
#include "game/tasks/TaskInfoPanel.h"
#include "game/tasks/TaskMgr.h"
#include "game/ui/SpriteButton.h"

namespace game {

void TaskInputInviteCode::OnEnable() {
    if (m_TaskInfoPanel) m_TaskInfoPanel->m_TaskInfoPageOkButtonHandler = [this] { return OnOkButton(); };
    if (m_InvalideCodeTip) m_InvalideCodeTip->SetActive(false);
    if (m_CodeInputField) {
        m_CodeInputField->SetContentType(engine::InputField::ContentType::IntegerNumber);
        m_CodeInputField->SetCharacterLimit(kCodeLength);
    }
    // The lock is taken only when nobody holds one, and mLocked remembers that, so OnDisable does
    // not release a lock set by someone else.
    if (SpriteButton::curHotControlState == 0) {
        SpriteButton::curHotControlState = kInputLock;
        mLocked = true;
    }
}

void TaskInputInviteCode::OnDisable() {
    // The handler captures this page, so it must not stay behind in the panel.
    if (m_TaskInfoPanel) m_TaskInfoPanel->m_TaskInfoPageOkButtonHandler = nullptr;
    if (mLocked && SpriteButton::curHotControlState == kInputLock) SpriteButton::curHotControlState = 0;
    mLocked = false;
}

bool TaskInputInviteCode::OnOkButton() {
    std::string code = m_CodeInputField ? m_CodeInputField->text() : std::string();
    if (code != GlobalData::sSerialNumber && SerialNumber::Check(code)) {
        if (m_InvalideCodeTip) m_InvalideCodeTip->SetActive(false);
        TaskMgr::OnEvent(kInviteCodeChekedOk, "");
    } else if (m_InvalideCodeTip) {
        m_InvalideCodeTip->SetActive(true);
    }
    return false;
}

}  // namespace game
