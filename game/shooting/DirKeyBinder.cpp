/*
 * Polls the bound keys each frame and tells the input manager only about changes: one down when a
 * direction becomes held, one up when its last key is let go.
 */
#include "game/shooting/DirKeyBinder.h"

#include "engine/input/Input.h"

namespace game {

void DirKeyBinder::Update() {
    InputMgr* mgr = m_InputMgr.get();
    if (!mgr) return;
    // Stays all false while suspended, so the loop below releases whatever was held.
    bool held[4] = {};
    if (!m_Suspended || !m_Suspended())
        for (const auto& [dir, key] : m_Keys)
            if (engine::Input::GetKey(key)) held[static_cast<int>(dir)] = true;
    for (int d = 0; d < 4; ++d) {
        if (held[d] == mHeld[d]) continue;
        mHeld[d] = held[d];
        if (held[d])
            mgr->SetDirButtonDown(static_cast<EDirKey>(d));
        else
            mgr->SetDirButtonUp(static_cast<EDirKey>(d));
    }
}

void DirKeyBinder::OnDisable() {
    // A key held while the binder goes away must not leave the axis turning.
    for (int d = 0; d < 4; ++d)
        if (mHeld[d] && m_InputMgr) m_InputMgr->SetDirButtonUp(static_cast<EDirKey>(d));
    for (bool& h : mHeld) h = false;
}

}  // namespace game
