#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

class Fish;

// The background root of the game scene: it knows the decorative fish placed under it.
class SceneBg : public engine::Behaviour {
public:
    std::vector<engine::Ptr<Fish>> mFishList;

    // Collects every fish among the descendants (after the level's background is placed).
    void InitFishes();
    // Warns every fish of the flying ball at this point.
    void SetFlyBallPos(engine::Vec3 ballPos);
};

}  // namespace game
