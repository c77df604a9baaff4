#pragma once
#include <string>

#include "engine/core/Object.h"
#include "game/flow/LogicStateBase.h"

namespace engine {
class GameObject;
}

namespace game {

// The game scene's start-up state: dresses the scene for the level, shows the player's total stars
// and the level number, and switches to play one second after it is entered.
class GS_Ready : public LogicStateBase {
public:
    static constexpr float kShowTime = 1.0f;

    // Scene-editor fields: the holder of the scene background (it carries the SceneBg), and the two
    // labels (objects carrying an interface text, or a text mesh).
    engine::Ptr<engine::GameObject> m_SceneBg;
    engine::Ptr<engine::GameObject> m_TotalStarText;
    engine::Ptr<engine::GameObject> m_LevelNumber;

    // "7" -> "007", "42" -> "042", "123" -> "123".
    static std::string FormatLevelNumber(int level);

    void OnStateEnter(const std::string& param) override;
    void SwitchToGameState();

    void Start() override;
};

}  // namespace game
