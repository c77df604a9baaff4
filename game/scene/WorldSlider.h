#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

// A progress bar drawn with world sprites: m_Back is the bar's rectangle, m_Fill is stretched along x
// from its own pivot (give its sprite a left-edge pivot and place it at the bar's left end).
class WorldSlider : public engine::Behaviour {
public:
    engine::Ptr<engine::SpriteRenderer> m_Back;
    engine::Ptr<engine::Transform> m_Fill;

    float value() const { return mValue; }
    // Clamped to [0, 1].
    void SetValue(float value);

    // The bar's rectangle in world space: bottom-left, top-left, top-right, bottom-right. Without a
    // back sprite all four are the object's position.
    void GetWorldCorners(engine::Vec3 out[4]) const;

private:
    float mValue = 0;
};

}  // namespace game
