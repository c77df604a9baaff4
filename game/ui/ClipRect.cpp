/*
 * Measures its own sprite in screen pixels, converts that to fractions of the camera's view and
 * gives the result to the root ClipObj.
 */
#include "game/ui/ClipRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ui/H.h"
#include "game/ui/ClipObj.h"

namespace game {

void ClipRect::Start() {
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->SetColor({1, 1, 1, 0});
    if (!disableUpdateFromStart) UpdateClipRect();
}

void ClipRect::UpdateClipRect() {
    // An explicit call made before Start thus keeps Start from measuring again.
    disableUpdateFromStart = true;
    auto rect = H::ScreenRectOf(gameObject());
    const engine::Camera* cam = engine::Camera::main();
    float w = cam ? static_cast<float>(cam->pixelWidth()) : static_cast<float>(engine::Screen::width());
    float h = cam ? static_cast<float>(cam->pixelHeight()) : static_cast<float>(engine::Screen::height());
    if (!rect || w <= 0 || h <= 0) return;
    // On a view 400 pixels wide, x 100 and width 200 become 0.25 and 0.5.
    engine::Rect unit{rect->x / w, rect->y / h, rect->w / w, rect->h / h};
    if (ClipObj* root = clipRootObj.get()) root->SetClipScreenRect(unit);
}

}  // namespace game
