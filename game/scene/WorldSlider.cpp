/*
 * Keeps a value from 0 to 1 and shows it as the fill's x scale, leaving y and z alone.
 */
#include "game/scene/WorldSlider.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void WorldSlider::SetValue(float value) {
    // Infinity gives an empty bar, not a full one, as does NaN.
    mValue = std::isfinite(value) ? engine::Clamp01(value) : 0.0f;
    if (engine::Transform* fill = m_Fill.get()) {
        engine::Vec3 s = fill->localScale();
        fill->SetLocalScale({mValue, s.y, s.z});
    }
}

void WorldSlider::GetWorldCorners(engine::Vec3 out[4]) const {
    engine::Vec3 c[4];  // bottom-left, bottom-right, top-right, top-left
    engine::SpriteRenderer* back = m_Back.get();
    if (!back || !back->WorldCorners(c)) {
        for (int i = 0; i < 4; ++i) out[i] = transform()->position();
        return;
    }
    // Swaps the sprite's bottom-right and top-left corners to match the order callers expect.
    out[0] = c[0];
    out[1] = c[3];
    out[2] = c[2];
    out[3] = c[1];
}

}  // namespace game
