#pragma once
#include <string>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class GameMap;

// Faint dots on the free slots a turning cluster may fill without reaching the walls, so the designer
// sees where balls can go and where the alert would start.
class SlotLattice : public engine::Behaviour {
public:
    static constexpr float kDotAlpha = 0.5f;
    static constexpr float kDotScale = 0.3f;
    static constexpr float kDotDepth = 0.05f;  // just behind the balls

    // Shows a dot on each free reachable slot of `map`; hides all without a map or centre.
    void Refresh(const GameMap* map);
    int VisibleDots() const;

private:
    void Rebuild(const GameMap& map);
    engine::Ptr<const engine::Object> mBuiltFor;  // the centre the dots were laid out for
    float mBuiltDistance = -1;
    std::unordered_map<std::string, engine::Ptr<engine::GameObject>> mDots;
};

}  // namespace game
