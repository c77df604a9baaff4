#pragma once
#include "engine/core/Component.h"

namespace game {

// Plays every particle system under it faster or slower than it was authored.
class ParticleSpeedCtrl : public engine::Behaviour {
public:
    float playbackSpeed = 1;

    void Start() override;
};

}  // namespace game
