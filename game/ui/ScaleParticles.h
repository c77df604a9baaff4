#pragma once
#include "engine/core/Component.h"

namespace game {

// Makes an effect bigger or smaller as a whole: its own scale and the size of every particle under it.
class ScaleParticles : public engine::Behaviour {
public:
    float scaleFactor = 1;

    void Start() override;
};

}  // namespace game
