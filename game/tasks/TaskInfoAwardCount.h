#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace game {

// The award amounts of the listed tasks ("X" + count), refreshed when shown.
class TaskInfoAwardCount : public engine::Behaviour {
public:
    engine::Ptr<engine::Text> m_SpinCount;
    engine::Ptr<engine::Text> m_LaserCount;

    void OnEnable() override;
};

}  // namespace game
