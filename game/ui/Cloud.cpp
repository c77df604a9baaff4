/*
 * Advances its own copy of the position, taken at start, and writes it back each frame, so outside
 * moves of the transform are overwritten.
 */
#include "game/ui/Cloud.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void Cloud::Start() {
    mSpeed = mSpeedRatio * engine::Random::Range(0.05f, 0.2f);
    mPos = transform()->position();
}

void Cloud::Update() {
    mPos.x += mSpeed * engine::Time::DeltaTime();
    if (mPos.x > kWrapX) mPos.x = -kWrapX;
    transform()->SetPosition(mPos);
}

}  // namespace game
