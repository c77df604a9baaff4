#pragma once
#include "engine/core/Component.h"

namespace game {

// The laser decoration around the launcher: turns slowly and breathes, so the player sees that the
// laser line is on.
class LaserGlow : public engine::Behaviour {
public:
    float mTurnSpeed = 40.0f;   // degrees per second
    float mPulsePeriod = 1.2f;  // seconds per breath
    float mMinAlpha = 0.55f;

    void OnEnable() override;
    void Update() override;

private:
    float mTime = 0;
};

}  // namespace game
