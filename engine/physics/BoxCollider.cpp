/*
 * Places the box at the given position, scaling its offset per axis before turning it.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/PhysicsMath.h"
#include "engine/physics/ShapeLimits.h"

namespace engine {

ColliderShape BoxCollider::MakeShape(Vec2 position, float angle, Vec2 scale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = position + Rotate({offset().x * scale.x, offset().y * scale.y}, angle);
    s.angle = angle;
    // A width of 3 at scale 2 gives a half size of 3 before clamping.
    s.halfSize = {ClampShapeSize(0.5f * mSize.x * scale.x), ClampShapeSize(0.5f * mSize.y * scale.y)};
    return s;
}

}  // namespace engine
