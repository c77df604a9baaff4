#pragma once
// Small conversions between our math types and Box2D's, for the physics module only.
#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/Math.h"

namespace engine {

class Collider;

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }
inline bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline Vec2 Rotate(Vec2 v, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}
// Angle in (-pi, pi].
inline float WrapAngle(float radians) { return std::remainder(radians, 2.0f * kPi); }
// Turn about z, in radians, of a rotation (the angle of its x axis in the plane).
inline float ZAngle(const Quat& q) {
    return std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
}
inline Collider* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

}  // namespace engine
