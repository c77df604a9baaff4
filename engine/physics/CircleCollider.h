#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A circle of `radius` around the offset; the larger of the x and y scales applies.
class CircleCollider : public Collider {
public:
    float radius() const { return mRadius; }
    void SetRadius(float radius) { mRadius = radius; }

protected:
    ColliderShape MakeShape(Vec2 position, float angle, Vec2 scale) const override;

private:
    float mRadius = 0.5f;
};

}  // namespace engine
