#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class InputField;
}  // namespace engine

namespace game {

class TaskInfoPanel;

// The page on which the player types a friend's invite code. While it is up it takes over its
// entry's OK button and locks the sprite buttons behind it; the player's own code is refused.
class TaskInputInviteCode : public engine::Behaviour {
public:
    static constexpr const char* kInviteCodeChekedOk = "InviteCodeChekedOk";
    static constexpr int kInputLock = 106;
    static constexpr int kCodeLength = 6;

    engine::Ptr<engine::InputField> m_CodeInputField;
    engine::Ptr<TaskInfoPanel> m_TaskInfoPanel;
    engine::Ptr<engine::GameObject> m_InvalideCodeTip;

    // The OK handler: false always, so the entry stays open (the task's change reloads it).
    bool OnOkButton();

    void OnEnable() override;
    void OnDisable() override;

private:
    bool mLocked = false;
};

}  // namespace game
