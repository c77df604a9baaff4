#pragma once
#include "engine/core/Component.h"

namespace game {

// Blinks the interface graphic on its object (a text, or an image such as a start button) a number
// of times, ending visible.
class BlinkUIText : public engine::Behaviour {
public:
    float blinkCnt = 0;
    float blinkInterval = 1;  // seconds per half-period
    float timeElapsed = 0;

    // The first toggle comes on the next frame.
    void Blink(float count, float interval);

    void Update() override;
};

}  // namespace game
