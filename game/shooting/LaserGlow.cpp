/*
 * Spins the object and swings its sprite's alpha along a cosine, restarting the cycle whenever it
 * is enabled.
 */
#include "game/shooting/LaserGlow.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void LaserGlow::OnEnable() { mTime = 0; }

void LaserGlow::Update() {
    const float dt = engine::Time::DeltaTime();
    mTime += dt;
    transform()->Rotate({0, 0, mTurnSpeed * dt});
    if (auto* sr = GetComponent<engine::SpriteRenderer>()) {
        const float phase = mPulsePeriod > 0 ? std::fmod(mTime, mPulsePeriod) / mPulsePeriod : 0.0f;
        // Phase 0 gives 0, the dimmest point, and phase 0.5 gives 1, full alpha; the cosine makes
        // both turns smooth.
        const float wave = 0.5f - 0.5f * std::cos(phase * 2.0f * engine::kPi);
        engine::Color c = sr->color();
        c.a = mMinAlpha + (1.0f - mMinAlpha) * wave;
        sr->SetColor(c);
    }
}

}  // namespace game
