#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Fish;

// The background root of the game scene: it knows the decorative fish placed under it.
class SceneBg : public engine::Behaviour {
public:
    std::vector<engine::Ptr<Fish>> mFishList;

    // Collects every fish among the descendants (after the level's background is placed).
    void InitFishes();
    // Places the level background template "SceneBg/" + name under `parent` (at the top without one);
    // logs a missing template and returns nothing then.
    static engine::GameObject* PlaceBackground(const std::string& name, engine::Transform* parent);
    // Warns every fish of the flying ball at this point.
    void SetFlyBallPos(engine::Vec3 ballPos);
};

}  // namespace game
