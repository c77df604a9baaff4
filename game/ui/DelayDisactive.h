#pragma once
#include "engine/core/Component.h"

namespace game {

// Hides its own object `m_DelayTime` seconds after each time it is shown.
class DelayDisactive : public engine::Behaviour {
public:
    float m_DelayTime = 1;

    void OnEnable() override;
};

}  // namespace game
