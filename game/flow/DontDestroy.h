#pragma once
#include "engine/core/Component.h"

namespace game {

// Keeps its object alive across scene loads, from the moment it starts.
class DontDestroy : public engine::Behaviour {
public:
    void Start() override;
};

}  // namespace game
