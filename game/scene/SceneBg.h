#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class Fish;

// The background root of the game scene: it knows the decorative fish placed under it.
class SceneBg : public engine::Behaviour {
public:
    std::vector<engine::Ptr<Fish>> mFishList;
    engine::Ptr<engine::GameObject> mBackground;

    // Collects every fish among the descendants (after the level's background is placed).
    void InitFishes();
    // Puts the level background template "SceneBg/" + name under this root (replacing one placed
    // before) and collects its fish; logs a missing template.
    void ShowBackground(const std::string& name);
    // Warns every fish of the flying ball at this point.
    void SetFlyBallPos(engine::Vec3 ballPos);
};

}  // namespace game
