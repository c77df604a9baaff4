/*
 * Multiplies the object's local scale at start and passes the same factor to the effect library
 * for the particles; a factor of 1 changes nothing.
 */
#include "game/ui/ScaleParticles.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/EffectLibrary.h"

namespace game {

void ScaleParticles::Start() {
    if (scaleFactor == 1) return;
    engine::Transform* t = transform();
    t->SetLocalScale(t->localScale() * scaleFactor);
    engine::EffectLibrary::ScaleEffect(gameObject(), scaleFactor);
}

}  // namespace game
