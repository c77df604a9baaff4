#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` around the offset, turned with the object.
class BoxCollider : public Collider {
public:
    Vec2 size() const { return mSize; }
    void SetSize(Vec2 size) { mSize = size; }

protected:
    ColliderShape MakeShape(Vec2 position, float angle, Vec2 scale) const override;

private:
    Vec2 mSize{1, 1};
};

}  // namespace engine
