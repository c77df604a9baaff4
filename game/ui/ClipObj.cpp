/*
 * Writes the rectangle's four edges to the sprite's material, then passes it down through child
 * ClipObj components. A child without one ends the descent, so clipping objects below it are not
 * reached.
 */
#include "game/ui/ClipObj.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void ClipObj::SetClipScreenRect(engine::Rect r) {
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) {
        engine::Material& m = sprite->material();
        m.SetFloat("_ClipLeft", r.x);
        m.SetFloat("_ClipRight", r.x + r.w);
        m.SetFloat("_ClipTop", r.y + r.h);
        m.SetFloat("_ClipBottom", r.y);
    }
    engine::Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (auto* child = t->GetChild(i)->gameObject()->GetComponent<ClipObj>()) child->SetClipScreenRect(r);
}

}  // namespace game
