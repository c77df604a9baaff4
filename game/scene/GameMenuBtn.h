#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

// The play screen's menu button: folds a row of sub-buttons out of the last of them and back into it.
// What each sub-button does is wired by the scene.
class GameMenuBtn : public engine::Behaviour {
public:
    static constexpr float kMoveTime = 0.1f;
    static constexpr float kStagger = 0.05f;

    // The sub-buttons; the last one is the anchor the others fold into.
    std::vector<engine::Ptr<engine::GameObject>> m_SubMenuBtns;
    std::vector<engine::Vec3> mSubMenuBtnInitPosList;
    bool mSubMenuVisible = false;

    // Bound to the menu button: opens a closed menu, closes an open one.
    void ToggleSubmenu();

    void Start() override;

private:
    engine::Routine ShowSubMenuBtns();
    engine::Routine HideSubMenuBtns();
    engine::Vec3 AnchorPos() const;
    void KillMoves();

    engine::RoutineId mRoutine;
};

}  // namespace game
