#pragma once
#include <cmath>

namespace engine {

// Sizes below this (zero scale, shrinking animations) or above the upper bound, and non-finite sizes,
// are clamped so that Box2D always gets a usable shape.
constexpr float kMinShapeSize = 1e-3f;
constexpr float kMaxShapeSize = 1e4f;

inline float ClampShapeSize(float v) {
    if (!(v > kMinShapeSize)) return kMinShapeSize;  // also NaN
    return v < kMaxShapeSize ? v : kMaxShapeSize;
}

}  // namespace engine
