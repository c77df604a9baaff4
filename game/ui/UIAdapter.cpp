#include "game/ui/UIAdapter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

namespace {

float ScreenAspect() {
    return static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
}

// The shape the layout adapts to. A screen wider than the reference keeps the reference's scale and
// shows more at the sides: growing the play field with the width would push a full cluster into the
// top wall.
float LayoutAspect() { return std::min(ScreenAspect(), UIAdapter::initialScreenRatio); }

// How far along the 2:3 → 9:16 range the screen shape lies (0 on 2:3 and wider, 1 on 9:16).
float NineSixteenShare() {
    return (LayoutAspect() - UIAdapter::initialScreenRatio) / (UIAdapter::_9_16_ScreenRatio - UIAdapter::initialScreenRatio);
}

}  // namespace

float UIAdapter::ScaleRatio() { return LayoutAspect() / initialScreenRatio; }

float UIAdapter::AdaptValue(float value3_2, float value16_9) {
    return value3_2 + (value16_9 - value3_2) * NineSixteenShare();
}

void UIAdapter::Awake() {
    engine::Transform* t = transform();
    if (!useOffsetOnly) {
        const float r = ScaleRatio();
        curScaleRatio = {r, r, r};
        engine::Vec3 s = t->localScale();
        t->SetLocalScale({s.x * r, s.y * r, s.z});
        StickToEdges();
    }
    const float k = NineSixteenShare();
    t->SetLocalPosition(t->localPosition() + engine::Vec3{offsetXWhenRatio9_16 * k, offsetYWhenRatio9_16 * k, 0});
    alreadyAdapted = true;
}

void UIAdapter::StickToEdges() {
    auto* sr = GetComponent<engine::SpriteRenderer>();
    engine::Camera* cam = engine::Camera::main();
    if (!sr || !sr->sprite() || !cam) return;
    engine::Transform* t = transform();

    // Moves the object along one axis so that a corner of its sprite box lands on screen coordinate `target`.
    auto stick = [&](bool horizontal, bool useMax, float target) {
        engine::Vec3 p = t->position();
        engine::Bounds b = sr->bounds();
        engine::Vec3 corner = useMax ? b.max() : b.min();
        engine::Vec3 sp = cam->WorldToScreenPoint(p);
        engine::Vec3 sc = cam->WorldToScreenPoint(corner);
        float dScreen = horizontal ? sc.x - sp.x : sc.y - sp.y;
        float dWorld = horizontal ? corner.x - p.x : corner.y - p.y;
        if (std::fabs(dScreen) < 1e-6f) return;
        float worldPerPixel = dWorld / dScreen;
        float move = ((horizontal ? sc.x : sc.y) - target) * -worldPerPixel;
        if (horizontal)
            p.x += move;
        else
            p.y += move;
        t->SetPosition(p);
    };

    if (stickToH == EStickToEdgeType::ESTET_Left)
        stick(true, false, 0.0f);
    else if (stickToH == EStickToEdgeType::ESTET_Right)
        stick(true, true, static_cast<float>(cam->pixelWidth()));
    if (stickToV == EStickToEdgeType::ESTET_Top)
        stick(false, true, static_cast<float>(cam->pixelHeight()));
    else if (stickToV == EStickToEdgeType::ESTET_Down)
        stick(false, false, 0.0f);
}

}  // namespace game
