/*
 * Blink loads the counters and Update flips the visible state once per interval until the count
 * runs out. The sprite and the children follow the same flag, curEnableState.
 */
#include "game/ui/BlinkSprite.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void BlinkSprite::Blink(float count, float interval) {
    blinkCnt = count;
    blinkInterval = interval;
    // Due at once, so the next frame toggles.
    timeElapsed = interval;
}

void BlinkSprite::Update() {
    if (blinkCnt <= 0) return;
    timeElapsed += engine::Time::DeltaTime();
    if (timeElapsed < blinkInterval) return;
    timeElapsed = 0;
    curEnableState = !curEnableState;
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(curEnableState);
    // Only a return to visible counts. From a visible start, Blink(2, 0.5) gives hide, show (1
    // left), hide, show (0 left).
    if (curEnableState) blinkCnt -= 1;
    engine::Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        engine::GameObject* child = t->GetChild(i)->gameObject();
        if (std::find(ignoreTags.begin(), ignoreTags.end(), child->tag()) == ignoreTags.end())
            child->SetActive(curEnableState);
    }
}

}  // namespace game
