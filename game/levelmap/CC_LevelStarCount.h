#pragma once
#include "engine/core/Component.h"

namespace game {

// Keeps a decoration only while a level has a given number of stars.
class CC_LevelStarCount : public engine::Behaviour {
public:
    // Scene-editor fields.
    int m_LevelID = 0;
    int m_EqualsStarCount = 0;

    void Start() override;
};

}  // namespace game
