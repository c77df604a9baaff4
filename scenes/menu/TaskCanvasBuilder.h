#pragma once
#include "engine/core/Math.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

namespace game {
class AwardMgr;
class Menu_Level;
class Menu_Start;
class SoundGame;
class TaskAwardPanel;
class TaskButtonGroup;
}  // namespace game

namespace scenes {

// Builds the screens around the tasks into a menu canvas: the task button with its menu and
// award dialog, the daily award page and the reward wheel. Layouts are in 640×960 reference
// pixels from the canvas centre.
class TaskCanvasBuilder {
public:
    // Everything above placed in the menu scene: the wheel on the main menu's interface
    // (`mainMenuUI`), and a task canvas, in front of both screens, with the daily award page and the
    // task button group; the screens' fields are set to them.
    static void BuildIntoMenu(engine::Camera* camera, engine::Transform* mainMenuUI, game::Menu_Start* mainMenu,
                              game::Menu_Level* levelMap);
    // The task button at `buttonPos`, the task menu it opens (hidden) and the dialog that shows
    // what a collected task paid.
    static game::TaskButtonGroup* BuildTaskButtonGroup(engine::Transform* canvas, engine::Vec2 buttonPos);
    // One entry of the task menu (the entry template), under `holder`.
    static engine::GameObject* BuildTaskEntry(engine::Transform* holder);
    static game::TaskAwardPanel* BuildTaskAwardPanel(engine::Transform* canvas);
    // The daily award page, shown; it works out the day when it starts.
    static game::AwardMgr* BuildAwardPage(engine::Transform* canvas);
    // The reward wheel at `pos`; its canvas object is `canvas`'s child "SoundGameCanvas".
    static game::SoundGame* BuildSoundGame(engine::Transform* canvas, engine::Vec2 pos);
};

}  // namespace scenes
