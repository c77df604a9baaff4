#pragma once

namespace engine {
class Camera;
class Transform;
}  // namespace engine

// Builds the scene "Menu": the menu's state machine with the main menu ("Start") and the level map
// ("Level"), the shop and the guides. Opened first, it sends the run to "Start".
class MenuScene {
public:
    static void Build();
};

// What the screen builders of the menu share.
struct MenuSceneParts {
    engine::Camera* camera = nullptr;
    engine::Transform* machine = nullptr;  // the state objects go under it
};
