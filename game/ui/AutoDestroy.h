#pragma once
#include "engine/core/Component.h"

namespace game {

// Destroys its object `time` seconds after it starts.
class AutoDestroy : public engine::Behaviour {
public:
    float time = 1;

    void Start() override;
};

}  // namespace game
