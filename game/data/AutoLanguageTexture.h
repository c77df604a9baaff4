#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Sprite;
}

namespace game {

// Puts fixed pictures (with their button states) on its object's sprite, sprite button, or UI image
// and button when it starts. The build shows the English set; the Chinese set is kept with the scene.
class AutoLanguageTexture : public engine::Behaviour {
public:
    std::shared_ptr<engine::Sprite> spriteCN, spriteEN;
    std::shared_ptr<engine::Sprite> spritePressedCN, spritePressedEN;
    std::shared_ptr<engine::Sprite> spriteHilightedCN, spriteHilightedEN;
    std::shared_ptr<engine::Sprite> spriteDisabledCN, spriteDisabledEN;

    void Start() override;
};

}  // namespace game
