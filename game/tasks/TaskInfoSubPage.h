#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace game {

// One page layout of a task entry; the entry puts the page's text in it.
class TaskInfoSubPage : public engine::Behaviour {
public:
    engine::Ptr<engine::Text> m_TaskText;
};

}  // namespace game
