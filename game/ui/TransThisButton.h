#pragma once
#include "engine/core/Component.h"

namespace game {

// Lets touches on the fully transparent parts of its button image fall through to what lies behind.
class TransThisButton : public engine::Behaviour {
public:
    static constexpr float kAlphaHitThreshold = 0.05f;

    void Start() override;
};

}  // namespace game
