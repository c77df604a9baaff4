#pragma once
#include "engine/core/Math.h"

namespace engine {

// A collider's geometry in the frame of the body that carries it: a circle, or a box turned by `angle`
// radians about `center`. Scale is already applied.
struct ColliderShape {
    enum class Kind { Circle, Box };
    Kind kind = Kind::Circle;
    Vec2 center;
    float angle = 0;
    float radius = 0;  // circles
    Vec2 halfSize;     // boxes
    bool operator==(const ColliderShape&) const = default;
};

}  // namespace engine
