#pragma once
#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen during one frame. Positions are screen pixels with the origin at the
// bottom left.
struct Touch {
    int fingerId = -1;  // small and reused: the lowest number free when the finger went down
    Vec2 position;
    Vec2 deltaPosition;  // movement since the previous frame
    TouchPhase phase = TouchPhase::Canceled;
};

}  // namespace engine
