#pragma once
#include "engine/core/Component.h"

namespace game {

// Every `interval` seconds, hands memory the game no longer uses back to the system.
class AutoCollect : public engine::Behaviour {
public:
    float interval = 1;

    void Start() override;

private:
    engine::Routine Collect();
};

}  // namespace game
