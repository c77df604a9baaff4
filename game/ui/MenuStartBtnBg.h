#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Sprite;
}

namespace game {

// Shows one of several backgrounds, picked at random, behind the main menu's start button.
class MenuStartBtnBg : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<engine::Sprite>> m_BgSpriteList;

    void Start() override;
};

}  // namespace game
