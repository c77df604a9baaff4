/*
 * Folds a row of sub-buttons out of the last one and back into it. Start must run while the
 * buttons still stand at their laid-out positions, because it saves these as the targets for
 * opening. Each toggle stops the running coroutine and starts the opposite one, which first kills
 * leftover moves.
 */
#include "game/scene/GameMenuBtn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace game {

using engine::GameObject;
using engine::Tween;

void GameMenuBtn::Start() {
    mSubMenuBtnInitPosList.clear();
    for (auto& btn : m_SubMenuBtns) {
        GameObject* go = btn.get();
        // A missing button still gets an entry, so positions and buttons keep the same index.
        mSubMenuBtnInitPosList.push_back(go ? go->transform()->position() : engine::Vec3{});
        if (go) go->SetActive(false);
    }
    mSubMenuVisible = false;
}

void GameMenuBtn::ToggleSubmenu() {
    // A hide still waiting would otherwise switch the buttons off after the menu had been
    // reopened.
    StopCoroutine(mRoutine);
    mRoutine = StartCoroutine(mSubMenuVisible ? HideSubMenuBtns() : ShowSubMenuBtns());
    mSubMenuVisible = !mSubMenuVisible;
}

engine::Vec3 GameMenuBtn::AnchorPos() const {
    const GameObject* anchor = m_SubMenuBtns.empty() ? nullptr : m_SubMenuBtns.back().get();
    return anchor ? anchor->transform()->position() : engine::Vec3{};
}

// A new fold takes over from a running one: the old moves would otherwise keep writing positions.
void GameMenuBtn::KillMoves() {
    for (auto& btn : m_SubMenuBtns)
        if (GameObject* go = btn.get()) Tween::Kill(go->transform());
}

engine::Routine GameMenuBtn::ShowSubMenuBtns() {
    KillMoves();
    const size_t n = m_SubMenuBtns.size();
    const engine::Vec3 anchor = AnchorPos();
    for (size_t i = 0; i < n && i < mSubMenuBtnInitPosList.size(); ++i) {
        GameObject* go = m_SubMenuBtns[i].get();
        if (!go) continue;
        go->SetActive(true);
        go->transform()->SetPosition(anchor);
        // The last button is the anchor and already in place. With four buttons, the third starts
        // after 0.05 s and the first after 0.15 s.
        if (i + 1 == n) continue;
        // The buttons nearest the anchor spring out first.
        Tween::Move(go->transform(), mSubMenuBtnInitPosList[i], kMoveTime)
            .Delay(static_cast<float>(n - 1 - i) * kStagger)
            .SetEase(engine::Ease::OutBack);
    }
    co_await engine::Wait::Frame();
}

engine::Routine GameMenuBtn::HideSubMenuBtns() {
    KillMoves();
    const size_t n = m_SubMenuBtns.size();
    const engine::Vec3 anchor = AnchorPos();
    for (size_t i = 0; i + 1 < n; ++i) {
        if (GameObject* go = m_SubMenuBtns[i].get())
            Tween::Move(go->transform(), anchor, kMoveTime)
                .Delay(static_cast<float>(i) * kStagger)
                .SetEase(engine::Ease::InBack);
    }
    // Outlasts the staggered moves before switching the buttons off: with four buttons it waits
    // 0.3 s, while the last move ends at 0.2 s.
    co_await engine::Wait::Seconds(static_cast<float>(n) * kMoveTime * 0.5f + kMoveTime);
    for (auto& btn : m_SubMenuBtns)
        if (GameObject* go = btn.get()) go->SetActive(false);
}

}  // namespace game
