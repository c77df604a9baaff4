#pragma once

namespace engine {
class GameObject;
}
namespace game {
class Menu_Start;
}
struct MenuSceneParts;

// The main menu: title, start button, sound switches, leaderboard, quit and the player's code.
struct MainMenuScreen {
    game::Menu_Start* state = nullptr;
    engine::GameObject* uiRoot = nullptr;

    static MainMenuScreen Build(const MenuSceneParts& parts);
};
