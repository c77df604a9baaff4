#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

// Objects elsewhere in the scene that are shown and hidden together with this one.
class ControlObjectActive : public engine::Behaviour {
public:
    std::vector<engine::Ptr<engine::GameObject>> objects;

    void OnEnable() override;
    void OnDisable() override;

private:
    void SetAll(bool active);
};

}  // namespace game
