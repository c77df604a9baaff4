#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

// Scene data for notched tall screens; the layout code reads m_PosDelta where it needs it.
class UIForIPhoneX : public engine::Behaviour {
public:
    engine::Vec3 m_PosDelta;
};

}  // namespace game
