#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

// Drifts to the right at a slow random speed and comes back in from the left edge.
class Cloud : public engine::Behaviour {
public:
    static constexpr float kWrapX = 4.5f;  // world units either side of the centre

    engine::Vec3 mPos;
    float mSpeed = 0;
    float mSpeedRatio = 1;

    void Start() override;
    void Update() override;
};

}  // namespace game
