/*
 * Moves a scroll vector by speed times frame time, wraps each axis with UVScrollCtrl::Wrap and
 * writes it to the sprite's material, either as the main texture offset or as two shader floats.
 */
#include "game/ui/UVScrollCtrlEx.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ui/UVScrollCtrl.h"

namespace game {

void UVScrollCtrlEx::Update() {
    if (stopped) return;
    const float dt = engine::Time::DeltaTime();
    scrollVector = {UVScrollCtrl::Wrap(scrollVector.x + speed.x * dt), UVScrollCtrl::Wrap(scrollVector.y + speed.y * dt)};
    Apply();
}

void UVScrollCtrlEx::Stop(bool resetPos) {
    stopped = true;
    if (resetPos) scrollVector = {};
    // Update no longer writes once stopped is set, so the final position has to be pushed here.
    Apply();
}

void UVScrollCtrlEx::Apply() {
    auto* sprite = GetComponent<engine::SpriteRenderer>();
    if (!sprite) return;
    engine::Material& m = sprite->material();
    if (onMesh) {
        m.SetMainTextureOffset(scrollVector);
    } else {
        m.SetFloat("_ScrollX", scrollVector.x);
        m.SetFloat("_ScrollY", scrollVector.y);
    }
}

}  // namespace game
