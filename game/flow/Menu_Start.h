#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "game/flow/LogicStateBase.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

// The main menu, the menu scene's state "Start".
class Menu_Start : public LogicStateBase {
public:
    // Scene-editor fields; each may be absent.
    engine::Ptr<engine::GameObject> m_UIRoot;
    engine::Ptr<engine::GameObject> m_SoundGameCanvas;
    engine::Ptr<engine::Text> m_SerialNumber;
    engine::Ptr<engine::GameObject> m_TaskCanvas;

    void OnStartBtn();
    void OnClickGameCenterBtn();
    // Saves the progress, then ends the program.
    void OnQuitBtn();
    void OnAdSetupBtn() {}

    // Windows over the main menu (the rules, the rating question) that the back key closes before it
    // quits.
    std::vector<engine::Ptr<engine::GameObject>> mWindowsClosedByBack;

    void OnBackKey() override;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
