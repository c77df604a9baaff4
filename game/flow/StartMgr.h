#pragma once
#include "engine/core/Component.h"

namespace game {

// The start-up scene's logic: 60 frames a second, the logos, then the menu.
class StartMgr : public engine::Behaviour {
public:
    static constexpr int kTargetFrameRate = 60;

    void Start() override;
    void GotoNextScene();
};

}  // namespace game
