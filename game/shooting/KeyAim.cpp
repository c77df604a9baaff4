/*
 * Keeps an angle turned by an axis and turns it into a direction or target point.
 */
#include "game/shooting/KeyAim.h"

#include <algorithm>
#include <cmath>

#include "game/shooting/Shooter.h"

namespace game {

void KeyAim::Turn(float axis, float deltaTime) {
    // A NaN would pass through std::clamp and stay in mAngle for good.
    if (!std::isfinite(axis) || !std::isfinite(deltaTime)) return;
    // Full tilt for 0.5 s adds 45 degrees.
    mAngle = std::clamp(mAngle + std::clamp(axis, -1.0f, 1.0f) * kTurnSpeed * deltaTime, -Shooter::kMaxAimAngle,
                        Shooter::kMaxAimAngle);
}

engine::Vec2 KeyAim::Direction() const {
    const float a = mAngle * engine::kDeg2Rad;
    return {std::sin(a), std::cos(a)};
}

engine::Vec3 KeyAim::Target(engine::Vec3 launchPoint) const {
    const engine::Vec2 d = Direction();
    return {launchPoint.x + d.x * kTargetDistance, launchPoint.y + d.y * kTargetDistance, 0};
}

}  // namespace game
