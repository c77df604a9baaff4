#pragma once
#include <array>

#include "engine/core/Component.h"
#include "game/tasks/TaskAwardCount.h"

namespace game {

// Opens the "Menu" scene as soon as it starts.
class AwardDay : public engine::Behaviour {
public:
    static constexpr const char* kMenuScene = "Menu";
    // Not read.
    std::array<TaskAwardCount, 7> m_TaskAwardCount{};

    void Start() override;
};

}  // namespace game
