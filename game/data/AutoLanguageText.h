#pragma once
#include <string>

#include "engine/core/Component.h"

namespace game {

// Puts a fixed text on its object's UI text (or, without one, its world text) when it starts.
// The build shows the English text; the Chinese one is kept with the scene.
class AutoLanguageText : public engine::Behaviour {
public:
    std::string textCN;
    std::string textEN;

    void Start() override;
};

}  // namespace game
