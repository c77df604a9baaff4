#pragma once
#include "engine/core/Math.h"

namespace game {

// The aim of a player without a pointer: an angle from straight up that an axis turns, kept to the
// same range as the pointer's aim.
class KeyAim {
public:
    // Degrees per second at full tilt of the axis.
    static constexpr float kTurnSpeed = 90.0f;
    // How far ahead of the launch point the aim's target lies; only its direction matters.
    static constexpr float kTargetDistance = 10.0f;

    // `axis` in [-1, 1], positive turns to the right.
    void Turn(float axis, float deltaTime);
    float Angle() const { return mAngle; }
    // A unit vector in the x-y plane.
    engine::Vec2 Direction() const;
    // The world point the aim passes through, seen from `launchPoint`.
    engine::Vec3 Target(engine::Vec3 launchPoint) const;

private:
    float mAngle = 0;  // degrees, positive to the right of straight up
};

}  // namespace game
