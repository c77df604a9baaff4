#pragma once

namespace engine {
class KeyNavigation;
}

// The interface input every scene needs: the event system for the pointer and the key and controller
// navigation with its focus frame.
class SceneInput {
public:
    // Creates what the scene does not have yet; the key navigation, for the scene to tune.
    static engine::KeyNavigation* Ensure();
};
