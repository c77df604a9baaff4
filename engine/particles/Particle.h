#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// One live particle. Positions and velocities are in the system's simulation space.
struct Particle {
    Vec3 position;
    Vec3 velocity;          // own velocity (start speed, gravity, damping)
    Vec3 animatedVelocity;  // velocity over lifetime at the last step (stretched drawing)
    float rotation = 0;     // degrees
    float angularVelocity = 0;
    float startSize = 1;
    Color startColor = Color::White();
    float startLifetime = 1;
    float remainingLifetime = 1;
    uint32_t randomSeed = 0;  // picks within two-constant / two-curve settings over the lifetime

    // 0 at birth, 1 at death.
    float NormalizedAge() const {
        return startLifetime > 0 ? Clamp01(1.0f - remainingLifetime / startLifetime) : 1.0f;
    }
};

}  // namespace engine
