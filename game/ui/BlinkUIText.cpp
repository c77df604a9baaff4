/*
 * Blink sets the counters and Update toggles the graphic each interval. The state is read from the
 * graphic itself, and only a switch to visible lowers the count, which makes the sequence end
 * shown.
 */
#include "game/ui/BlinkUIText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

namespace game {

void BlinkUIText::Blink(float count, float interval) {
    blinkCnt = count;
    blinkInterval = interval;
    timeElapsed = interval;
}

void BlinkUIText::Update() {
    if (blinkCnt <= 0) return;
    timeElapsed += engine::Time::DeltaTime();
    if (timeElapsed < blinkInterval) return;
    timeElapsed = 0;
    auto* graphic = GetComponent<engine::Graphic>();
    if (!graphic) return;
    graphic->SetEnabled(!graphic->enabled());
    if (graphic->enabled()) blinkCnt -= 1;
}

}  // namespace game
