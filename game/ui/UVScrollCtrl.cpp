/*
 * Advances two scroll offsets by speed times frame time, keeps them in range and hands them to the
 * sprite's material as shader floats, until stopped.
 */
#include "game/ui/UVScrollCtrl.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

float UVScrollCtrl::Wrap(float v) {
    // 2.3 loses ceil(1.3) = 2 and becomes 0.3, while exactly 1 fails the test and stays.
    if (v > 1) v -= std::ceil(v - 1);
    if (v < -1) v += std::ceil(-1 - v);
    return v;
}

void UVScrollCtrl::Update() {
    if (stopped) return;
    float dt = engine::Time::DeltaTime();
    scrollPosX = Wrap(scrollPosX + speedX * dt);
    scrollPosY = Wrap(scrollPosY + speedY * dt);
    Apply();
}

void UVScrollCtrl::Stop(bool resetPos) {
    stopped = true;
    if (resetPos) scrollPosX = scrollPosY = 0;
    Apply();
}

void UVScrollCtrl::Apply() {
    auto* sprite = GetComponent<engine::SpriteRenderer>();
    if (!sprite) return;
    sprite->material().SetFloat("_ScrollX", scrollPosX);
    sprite->material().SetFloat("_ScrollY", scrollPosY);
}

}  // namespace game
