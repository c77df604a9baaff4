#pragma once
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {
class ScrollControl;
}

namespace scenes {

// The "How to play" panel: a modal window over a dimmed screen whose text scrolls under the finger,
// with the credits below the rules where asked. Built hidden; Show opens it at the top. A copy may
// outlive the scene: it then does nothing.
class HowToPlayPanel {
public:
    static HowToPlayPanel Build(engine::Transform* parent, bool withCredits);
    void Show() const;
    void Hide() const;
    bool IsShown() const;

    engine::Ptr<engine::GameObject> root;
    engine::Ptr<game::ScrollControl> scroll;
};

}  // namespace scenes
