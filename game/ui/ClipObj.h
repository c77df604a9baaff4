#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

// Clips its sprite to a rectangle of the screen (0..1 units, origin bottom-left) and hands the same
// rectangle to its direct children that clip too.
class ClipObj : public engine::Behaviour {
public:
    void SetClipScreenRect(engine::Rect r);
};

}  // namespace game
