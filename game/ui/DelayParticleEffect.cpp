#include "game/ui/DelayParticleEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"

namespace game {

void DelayParticleEffect::Awake() { Hold(); }

// Systems shown together with this object may have asked to play after it woke.
void DelayParticleEffect::Start() {
    if (mHolding)
        ForEachSystem(false);
    else
        Hold();
}

void DelayParticleEffect::Hold() {
    if (delayTime <= 0) return;
    mHolding = true;
    ForEachSystem(false);
    timeLeft = delayTime;
}

void DelayParticleEffect::Update() {
    if (!mHolding || timeLeft < 0) return;
    timeLeft -= engine::Time::DeltaTime();
    // The time left is negative from here on, so this happens once.
    if (timeLeft <= 0) {
        timeLeft = -1;
        ForEachSystem(true);
    }
}

void DelayParticleEffect::ForEachSystem(bool play) {
    for (auto* ps : gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        if (play)
            ps->Play(false);
        else
            ps->Stop(false, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
    }
}

}  // namespace game
