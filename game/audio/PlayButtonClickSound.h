#pragma once
#include <string>

#include "engine/core/Component.h"

namespace game {

// Plays a sound effect by name whenever the interface button on its object is clicked.
class PlayButtonClickSound : public engine::Behaviour {
public:
    std::string m_SoundName;

    void Start() override;
};

}  // namespace game
