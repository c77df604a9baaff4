#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

// Blinks its sprite (and the children whose tag is not ignored) a number of times; a blink sequence
// always ends visible.
class BlinkSprite : public engine::Behaviour {
public:
    std::vector<std::string> ignoreTags;
    float blinkCnt = 0;
    float blinkInterval = 1;  // seconds per half-period
    float timeElapsed = 0;
    bool curEnableState = true;

    // The first toggle comes on the next frame.
    void Blink(float count, float interval);

    void Update() override;
};

}  // namespace game
