#pragma once
#include "engine/core/Component.h"

namespace game {

// Holds back every particle system under it for `delayTime` seconds after it wakes, then plays them once.
// A delay set right after the component was added still counts: it is taken up again at the start.
class DelayParticleEffect : public engine::Behaviour {
public:
    float delayTime = 0;
    float timeLeft = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Hold();
    void ForEachSystem(bool play);

    bool mHolding = false;
};

}  // namespace game
