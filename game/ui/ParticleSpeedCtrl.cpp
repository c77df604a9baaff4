/*
 * Sets the speed of the particle systems it finds rather than multiplying it, so a playbackSpeed
 * of 1 must return early to keep authored speeds.
 */
#include "game/ui/ParticleSpeedCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"

namespace game {

void ParticleSpeedCtrl::Start() {
    if (playbackSpeed == 1) return;
    for (auto* ps : gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true)) ps->main.simulationSpeed = playbackSpeed;
}

}  // namespace game
