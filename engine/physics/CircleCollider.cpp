/*
 * Places the circle at the given position, scaling its offset per axis before turning it.
 */
#include "engine/physics/CircleCollider.h"

#include <algorithm>

#include "engine/physics/PhysicsMath.h"
#include "engine/physics/ShapeLimits.h"

namespace engine {

ColliderShape CircleCollider::MakeShape(Vec2 position, float angle, Vec2 scale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Circle;
    s.center = position + Rotate({offset().x * scale.x, offset().y * scale.y}, angle);
    // Kept at 0, so turning a circle without an offset leaves its shape equal.
    s.angle = 0;
    s.radius = ClampShapeSize(mRadius * std::max(scale.x, scale.y));
    return s;
}

}  // namespace engine
