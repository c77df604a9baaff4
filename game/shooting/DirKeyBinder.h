#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/KeyCode.h"
#include "game/shooting/InputMgr.h"

namespace game {

// Holds the input manager's direction keys down while a keyboard or controller key bound to them is
// held, so that its virtual axes ramp with the keys.
class DirKeyBinder : public engine::Behaviour {
public:
    engine::Ptr<InputMgr> m_InputMgr;
    std::vector<std::pair<EDirKey, engine::KeyCode>> m_Keys;  // several keys may share a direction
    // While this says so (the keys work a menu), every direction is let go.
    std::function<bool()> m_Suspended;

    void Update() override;
    void OnDisable() override;

private:
    // Directions this binder holds down, by EDirKey value.
    bool mHeld[4] = {};
};

}  // namespace game
