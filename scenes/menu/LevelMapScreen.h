#pragma once

namespace engine {
class GameObject;
}
namespace game {
class Menu_Level;
}
struct MenuSceneParts;

// The level map: routes of ten level icons built from the level table, each closed by its gate, over
// a background that scrolls at its own pace, with the stars, item counts and buttons over it.
struct LevelMapScreen {
    game::Menu_Level* state = nullptr;
    engine::GameObject* uiRoot = nullptr;

    // World height of one route of ten levels.
    static constexpr float kRouteHeight = 9.0f;

    static LevelMapScreen Build(const MenuSceneParts& parts);
    // Routes needed for the levels of the level table.
    static int RouteCount();
};
